#pragma once
// A 3D trigger volume that credits the first active wallet each time an object tagged "Item"
// enters it. Without an active wallet it does nothing (and makes none).

#include "coins/CoinsManager.h"
#include "engine/registry.h"

namespace tapfall {

class CoinTrigger : public Script {
public:
    int coinsToAdd = 10;

    static constexpr const char* kItemTag = "Item";

    void onTriggerEnter(SceneObject& other) override;
    static void describe(ClassBuilder<CoinTrigger>& c);
};

} // namespace tapfall
