#pragma once
// The class registry: every component and script class is registered once, with its
// scene-authored fields and its public operations by name. The scene-data loader, button
// bindings, delayed calls and the runner's "call" events all go through it.

#include "engine/plain_function.h"
#include "engine/scene_data.h"
#include "engine/script.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace tapfall {

class DataContext;
class BuildContext;
class JsonValue;

// The argument of an operation bound to a button or called by name.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgKind { None, Int, Float, String, Bool };
const char* argKindName(ArgKind kind);

// Where a value is written in the scene data's notation (the tree dump): JSON's values, with
// arrays and objects opened, filled and ended in order; in an object, each value follows its
// key. The JSON library stays behind an implementation of it.
class ValueWriter {
public:
    virtual ~ValueWriter() = default;
    virtual void null() = 0;
    virtual void boolean(bool b) = 0;
    virtual void integer(std::int64_t i) = 0;
    virtual void number(double d) = 0;
    virtual void string(std::string_view s) = 0;
    virtual void beginArray() = 0;
    virtual void beginObject() = 0;
    virtual void key(std::string_view k) = 0;
    virtual void end() = 0; // of the array or object opened last
};

// The numbers a field takes, both ends included.
struct FieldRange {
    double least, most;
};
// A count of things a script makes from the scene data (ObjectPooling.poolAmount): up to ten
// thousand, so that a mistyped count is refused rather than building copies until memory runs
// out (0 or less makes none).
inline constexpr FieldRange kCounts{-std::numeric_limits<double>::infinity(), 10000};
// Whether every number in `v` (a number, or an array of them) lies within `range`; if not,
// says the range in `why`.
bool numbersWithin(const JsonValue& v, FieldRange range, std::string& why);

struct FieldInfo {
    std::string name;
    // What the scene data must give, for error messages. Worked out when asked: it names
    // classes that may be registered after this one.
    PlainFunction<std::string()> expected;
    // Checks a value of the scene data and decodes it into `out`; on failure says why in `why`.
    // Callers go through decode(), which checks the range first.
    PlainFunction<bool(const JsonValue&, DataContext&, FieldValue& out, std::string& why)> read;
    // The numbers it takes, where the library behind it or a count's limit bounds them.
    std::optional<FieldRange> range;
    // The range, then read().
    bool decode(const JsonValue& v, DataContext& ctx, FieldValue& out, std::string& why) const;
    // Writes a decoded value into a component.
    PlainFunction<void(Component&, const FieldValue&, const BuildContext&)> assign;
    // Writes the component's current value in the scene data's notation (the tree dump); empty
    // for a type that has no such notation.
    PlainFunction<void(const Component&, ValueWriter&)> write;
    // Whether a value stands on its own, naming no object or asset of a scene: such a field
    // can be set by the runner's "set" events.
    bool standalone = false;
    // A reference the script cannot do its job without: left empty, a step of it ends with a
    // missing-reference error. The loader takes it empty; the content check does not.
    bool required = false;
    // A string that names a scene of the scene list.
    bool namesScene = false;
    // The JSON Schema of its values, for editors (tapfall-schema); unset for a type that has
    // none, which any value then satisfies.
    PlainFunction<std::string()> schema;
    // Whether the field is this member of a component: the field a reference error came from.
    // For an array, `index` is set to the element's place.
    PlainFunction<bool(const Component&, const void* member, std::size_t& index)> holds;
};

// State that only code sets, shown by the tree dump beside the fields (the wallet's balance,
// a score): a name and the current value in the scene data's notation.
struct StateInfo {
    std::string name;
    PlainFunction<void(const Component&, ValueWriter&)> write;
};

struct OpInfo {
    std::string name;
    // Operations of no argument or one: what a button binding or a delayed call can run.
    ArgKind arg = ArgKind::None;
    PlainFunction<void(Component&, const OpArg&)> call;
    // Every operation, whatever its number of arguments: their kinds in order, and a call
    // with one value of each.
    std::vector<ArgKind> args;
    PlainFunction<void(Component&, const std::vector<OpArg>&)> callWith;
    // Its one string argument names a scene of the scene list.
    bool argNamesScene = false;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isScript = false;
    // Whether the class has its own per-frame or physics step: the frame calls only those.
    bool hasFrameStep = false;
    bool hasPhysicsStep = false;
    // Whether it has a pointer-down or pointer-up step: taps on its object's collider reach it.
    bool hasPointerStep = false;
    PlainFunction<std::unique_ptr<Component>()> create;
    PlainFunction<bool(const Component&)> isInstance; // of this class or one derived from it
    std::vector<FieldInfo> fields;
    std::vector<StateInfo> state;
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
    // Every registered class, in the order of registration.
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
    // Whether every instance of class `derived` is an instance of `base`.
    static bool isA(const ClassInfo& derived, const ClassInfo& base);

private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

template <class T>
struct FieldCodec; // how a field type reads from scene data: see field_codec.h
template <class T>
struct FieldOps; // a field type's decoding and assignment, whatever form it is kept in: the same

// Whether values of a field type stand on their own (see FieldInfo::standalone): not
// references to objects or components, nor assets, nor lists of them.
template <class F>
struct StandsAlone : std::true_type {};
template <class T>
struct StandsAlone<Ref<T>> : std::false_type {};
template <class T>
struct StandsAlone<T*> : std::false_type {};
template <class T>
struct StandsAlone<std::vector<T>> : StandsAlone<T> {};

// What describe() may say of the field or operation it named last.
struct FieldMarks {
    FieldInfo& f;
    FieldMarks& required() {
        f.required = true;
        return *this;
    }
    FieldMarks& namesScene() {
        f.namesScene = true;
        return *this;
    }
};
struct OpMarks {
    OpInfo& op;
    OpMarks& argNamesScene() {
        op.argNamesScene = true;
        return *this;
    }
};

// Whether `at` is `member` or, for an array, one of its elements (`index` then says which).
template <class F>
bool isMember(const F& member, const void* at, std::size_t& index) {
    if (at == &member) return true;
    if constexpr (requires {
                      member.data();
                      member.size();
                      typename F::value_type;
                  }) {
        if constexpr (!std::is_same_v<F, std::string>) {
            const auto* first = member.data();
            for (std::size_t i = 0; i < member.size(); ++i)
                if (at == first + i) {
                    index = i;
                    return true;
                }
        }
    }
    return false;
}

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A scene-authored field, possibly declared in a base class of T.
    template <class F, class Owner>
    requires std::is_base_of_v<Owner, T> FieldMarks field(std::string name, F Owner::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.expected = [] { return FieldCodec<F>::expected(); };
        f.read = [](const JsonValue& v, DataContext& ctx, FieldValue& out, std::string& why) {
            return FieldOps<F>::read(v, ctx, out, why);
        };
        f.assign = [member](Component& c, const FieldValue& v, const BuildContext& ctx) {
            FieldOps<F>::assign(static_cast<T&>(c).*member, v, ctx);
        };
        if constexpr (requires(const F& value, ValueWriter& w) {
                          FieldCodec<F>::write(value, w);
                      }) {
            f.write = [member](const Component& c, ValueWriter& w) {
                FieldCodec<F>::write(static_cast<const T&>(c).*member, w);
            };
            f.standalone = StandsAlone<F>::value;
        }
        if constexpr (requires { FieldCodec<F>::schema(); })
            f.schema = [] { return FieldCodec<F>::schema(); };
        f.holds = [member](const Component& c, const void* at, std::size_t& index) {
            return isMember(static_cast<const T&>(c).*member, at, index);
        };
        info_.fields.push_back(std::move(f));
        return {info_.fields.back()};
    }

    // A field whose numbers (the value's, or each of an array's) must lie within `range`: what
    // the library behind the component can take, or a count's limit. A value beyond it is refused
    // as any other mistake of the scene data is, and the message gives the range.
    template <class F, class Owner>
    requires std::is_base_of_v<Owner, T> FieldMarks field(std::string name, F Owner::*member,
                                                          FieldRange range) {
        FieldMarks marks = field(std::move(name), member);
        info_.fields.back().range = range;
        return marks;
    }

    // State that only code sets, shown by the tree dump: a member, possibly private (the
    // class's describe() can name it), or a function of the component that gives the value.
    template <class F, class Owner>
    requires std::is_base_of_v<Owner, T>
    void state(std::string name, F Owner::*member) {
        info_.state.push_back({std::move(name), [member](const Component& c, ValueWriter& w) {
                                   FieldCodec<F>::write(static_cast<const T&>(c).*member, w);
                               }});
    }
    template <class Get>
    requires std::is_invocable_v<Get, const T&>
    void state(std::string name, Get get) {
        using F = std::decay_t<std::invoke_result_t<Get, const T&>>;
        info_.state.push_back({std::move(name), [get](const Component& c, ValueWriter& w) {
                                   FieldCodec<F>::write(get(static_cast<const T&>(c)), w);
                               }});
    }

    // A public operation of int, float, string or bool arguments. Buttons and delayed calls
    // run those of no argument or one; the runner's "call" events run any.
    template <class R, class... A>
    OpMarks op(std::string name, R (T::*member)(A...)) {
        OpInfo info;
        info.name = std::move(name);
        info.args = {kindOf<std::decay_t<A>>()...};
        info.callWith = [member](Component& c, const std::vector<OpArg>& a) {
            callWithArgs(static_cast<T&>(c), member, a, std::index_sequence_for<A...>{});
        };
        if constexpr (sizeof...(A) <= 1) {
            info.arg = info.args.empty() ? ArgKind::None : info.args.front();
            info.call = [member](Component& c, const OpArg& a) {
                callWithArgs(static_cast<T&>(c), member,
                             sizeof...(A) == 0 ? std::vector<OpArg>{} : std::vector<OpArg>{a},
                             std::index_sequence_for<A...>{});
            };
        }
        info_.ops.push_back(std::move(info));
        return {info_.ops.back()};
    }

private:
    template <class R, class... A, std::size_t... I>
    static void callWithArgs(T& target, R (T::*member)(A...), const std::vector<OpArg>& args,
                             std::index_sequence<I...>) {
        (target.*member)(std::get<std::decay_t<A>>(args[I])...);
    }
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
        info->hasPointerStep = !std::is_same_v<decltype(&T::onPointerDown), void (Script::*)()> ||
                               !std::is_same_v<decltype(&T::onPointerUp), void (Script::*)()>;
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
