#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine {

/// A named set of attachments, each stored under a slot and the name that
/// the slot (or an attachment key) asks for.
class Skin {
public:
    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& getName() const { return _name; }

    /// Replaces an attachment of the same slot and name.
    void addAttachment(int slotIndex, std::string name, std::unique_ptr<Attachment> attachment);
    /// Null when the skin has nothing of that name for the slot.
    const Attachment* getAttachment(int slotIndex, std::string_view name) const;

private:
    struct Entry {
        std::string name;
        std::unique_ptr<Attachment> attachment;
    };

    std::string _name;
    // Per slot, few entries each: a short scan beats hashing here.
    std::vector<std::vector<Entry>> _slots;
};

}  // namespace engine
