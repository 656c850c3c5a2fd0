/*
 * Keeps one list of named attachments per slot index and finds an entry by scanning that slot's
 * list.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

void Skin::addAttachment(int slotIndex, std::string name, std::unique_ptr<Attachment> attachment) {
    if (size_t(slotIndex) >= _slots.size())
        _slots.resize(size_t(slotIndex) + 1);
    for (Entry& entry : _slots[size_t(slotIndex)]) {
        if (entry.name == name) {
            entry.attachment = std::move(attachment);
            return;
        }
    }
    _slots[size_t(slotIndex)].push_back({std::move(name), std::move(attachment)});
}

const Attachment* Skin::getAttachment(int slotIndex, std::string_view name) const {
    // _slots reaches only as far as the highest slot given an attachment, so a slot of the
    // skeleton may well lie beyond its end.
    if (slotIndex < 0 || size_t(slotIndex) >= _slots.size())
        return nullptr;
    for (const Entry& entry : _slots[size_t(slotIndex)]) {
        if (entry.name == name)
            return entry.attachment.get();
    }
    return nullptr;
}

}  // namespace engine
