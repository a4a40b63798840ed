#pragma once
// An attachment lying in the world: fitted to the weapon in hand when that weapon takes
// it; otherwise it stays.
#include <memory>

#include "game/interaction/InteractManager.h"
#include "game/weapons/Pickeable.h"

namespace holvane {

class Attachment;

class AttachmentPickeable : public Pickeable, public IAttachmentPickeable {
    NL_CLASS(AttachmentPickeable, Pickeable)
public:
    std::shared_ptr<AttachmentIdentifier_SO> attachmentIdentifier;
    int attachmentID = -1;
    engine::Ref<holvane::Attachment> atc;

    void onFirstFrame() override;
    void Interact() override;
    void Drop(WeaponController* wcon, engine::Transform* orientation) override;
    void SetAttachmentIdentifier(std::shared_ptr<AttachmentIdentifier_SO> id) override {
        attachmentIdentifier = std::move(id);
    }
    bool CompatibleAttachment(WeaponController& wCon);
    void GetVisuals();

private:
    const void* saidNoFit_ = nullptr;  // the record it was last refused by
};

}  // namespace holvane
