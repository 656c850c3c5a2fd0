#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

class Attachment;

/// A slot of one skeleton instance: its colour (float components 0 to 1)
/// and the attachment it shows now. A slot with alpha 0 keeps its
/// attachment but draws nothing.
class Slot {
public:
    explicit Slot(const SlotData& data) : _data(&data), _color(data.color) {}

    const SlotData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }

    const Color4F& getColor() const { return _color; }
    void setColor(const Color4F& color) { _color = color; }

    /// Null when the slot shows nothing.
    const Attachment* getAttachment() const { return _attachment; }
    void setAttachment(const Attachment* attachment) { _attachment = attachment; }

private:
    const SlotData* _data;
    Color4F _color;
    const Attachment* _attachment = nullptr;
};

}  // namespace engine
