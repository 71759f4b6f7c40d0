#pragma once
// One slot of the album, named by its row and column ("3-2"): a silhouette until the toy of
// that place is owned, then the toy itself, made from its template while the slot is in view
// and switched off out of it. A tap bounces the slot and lets its toy perform, stopping the
// toy tapped before.
#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class CapsuleToys;
class CollectionManage;
class SlideToysPlane;

class CollectionToys : public Behaviour {
public:
    Vec3 offset;
    std::string toyKey;
    bool isOwned = false;
    Ref<CapsuleToys> toy;
    bool isBouncing = false;
    Ref<SlideToysPlane> plane;

    static void Describe(Description<CollectionToys>& d);

    void OnEnable() override;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    void OnToyCreated(GameObject* toyObject);
    void OnToyClick();
    void PlayPressBounce();
    // The album this slot counts for: the one above it, else the scene's.
    CollectionManage* Album() const;

private:
    void CreateToy();
    Sequence PressBounce();
    bool creating_ = false;
};
