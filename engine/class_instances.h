#pragma once
// The class-wide instances: one remembered reference per script class (a class's "current
// instance"), kept by the game rather than in static variables so that every game, and so
// every test, starts with none.

#include "engine/entity.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace tapfall {

class ClassInstances {
public:
    // The remembered instance of class T, unset until something sets it.
    template <class T>
    Ref<T>& of() {
        auto& slot = instances_[typeid(T)];
        if (!slot) slot = std::make_shared<Ref<T>>();
        return *static_cast<Ref<T>*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> instances_;
};

} // namespace tapfall
