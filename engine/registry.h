#pragma once
// The class registry: every component and script class is registered once, with its
// scene-authored fields and its public operations by name. The scene-data loader, button
// bindings, delayed calls and the runner's "call" events all go through it.

#include "engine/script.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tapfall {

class DataContext;
class BuildContext;

// The argument of an operation bound to a button or called by name.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgKind { None, Int, Float, String, Bool };
const char* argKindName(ArgKind kind);

struct FieldInfo {
    std::string name;
    // What the scene data must give, for error messages. Worked out when asked: it names
    // classes that may be registered after this one.
    std::function<std::string()> expected;
    // Checks a value of the scene data; on failure says why in `why`.
    std::function<bool(const nlohmann::json&, DataContext&, std::string& why)> check;
    // Writes a checked value into a component.
    std::function<void(Component&, const nlohmann::json&, const BuildContext&)> assign;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isScript = false;
    // Whether the class has its own per-frame or physics step: the frame calls only those.
    bool hasFrameStep = false;
    bool hasPhysicsStep = false;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance; // of this class or one derived from it
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view fieldName) const;
    const OpInfo* op(std::string_view opName) const;
};

class Registry {
public:
    static Registry& global();
    void add(std::unique_ptr<ClassInfo> info);
    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    // Whether every instance of class `derived` is an instance of `base`.
    static bool isA(const ClassInfo& derived, const ClassInfo& base);

private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

template <class T>
struct FieldCodec; // how a field type reads from scene data: see field_codec.h

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A scene-authored field, possibly declared in a base class of T.
    template <class F, class Owner>
    requires std::is_base_of_v<Owner, T>
    void field(std::string name, F Owner::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.expected = [] { return FieldCodec<F>::expected(); };
        f.check = [](const nlohmann::json& v, DataContext& ctx, std::string& why) {
            return FieldCodec<F>::check(v, ctx, why);
        };
        f.assign = [member](Component& c, const nlohmann::json& v, const BuildContext& ctx) {
            FieldCodec<F>::read(static_cast<T&>(c).*member, v, ctx);
        };
        info_.fields.push_back(std::move(f));
    }

    // A public operation with no argument or one int, float, string or bool.
    template <class R>
    void op(std::string name, R (T::*member)()) {
        info_.ops.push_back({std::move(name), ArgKind::None, [member](Component& c, const OpArg&) {
                                 (static_cast<T&>(c).*member)();
                             }});
    }
    template <class R, class A>
    void op(std::string name, R (T::*member)(A)) {
        using Arg = std::decay_t<A>;
        info_.ops.push_back(
            {std::move(name), kindOf<Arg>(), [member](Component& c, const OpArg& a) {
                 (static_cast<T&>(c).*member)(std::get<Arg>(a));
             }});
    }

private:
    template <class A>
    static constexpr ArgKind kindOf() {
        if constexpr (std::is_same_v<A, int>)
            return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>)
            return ArgKind::Float;
        else if constexpr (std::is_same_v<A, std::string>)
            return ArgKind::String;
        else {
            static_assert(std::is_same_v<A, bool>, "operations take int, float, string or bool");
            return ArgKind::Bool;
        }
    }
    ClassInfo& info_;
};

template <class T>
bool registerClass(std::string name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->isScript = std::is_base_of_v<Script, T>;
    if constexpr (std::is_base_of_v<Script, T>) {
        // A class that does not override a step finds Script's own under its name.
        info->hasFrameStep = !std::is_same_v<decltype(&T::onFrame), void (Script::*)()>;
        info->hasPhysicsStep = !std::is_same_v<decltype(&T::onPhysicsStep), void (Script::*)()>;
    }
    info->create = [] { return std::make_unique<T>(); };
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    ClassBuilder<T> builder(*info);
    T::describe(builder);
    Registry::global().add(std::move(info));
    return true;
}

} // namespace tapfall

// Registers a class once, in its own source file. The class declares
// `static void describe(ClassBuilder<Class>&)` naming its fields and operations.
#define TAPFALL_REGISTER(Class)                                                                    \
    namespace {                                                                                    \
    [[maybe_unused]] const bool registered##Class = ::tapfall::registerClass<Class>(#Class);       \
    }
