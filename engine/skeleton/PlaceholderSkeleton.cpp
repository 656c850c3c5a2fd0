/*
 * Builds complete skeleton data from a catalog entry alone, with its pictures drawn in memory. Two
 * white shape textures go into an atlas, and each slot gets a region attachment that tints and
 * places one of them. Animations move only the root bone. The steps build on each other: regions
 * are looked up once the atlas is filled, attachments need their slot's index, and the bounds are
 * measured when the data is otherwise finished.
 */
#include "engine/skeleton/PlaceholderSkeleton.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/skeleton/BoneTimeline.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

constexpr int kShapeSide = 64;

// A white shape with soft edges, premultiplied, on a transparent square.
// `inside(x, y)` takes coordinates from -1 to 1.
template <class Inside>
Texture2D* makeShapeTexture(Inside inside) {
    // Each pixel is tested at 16 points, and the share that falls inside becomes its coverage.
    constexpr int kSamples = 4;  // per axis, for smooth edges
    std::vector<uint8_t> pixels(size_t(kShapeSide) * kShapeSide * 4, 0);
    for (int row = 0; row < kShapeSide; ++row) {
        for (int column = 0; column < kShapeSide; ++column) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of their sub-cells, so the range is symmetric:
                    // the first is at about -0.996 and the last at about 0.996.
                    const float x =
                        (float(column) + (float(sx) + 0.5f) / kSamples) / kShapeSide * 2 - 1;
                    const float y =
                        (float(row) + (float(sy) + 0.5f) / kSamples) / kShapeSide * 2 - 1;
                    if (inside(x, y))
                        ++hits;
                }
            }
            // Integer division rounds down: 8 hits of 16 give 127, and all 16 give 255.
            const auto value = uint8_t(hits * 255 / (kSamples * kSamples));
            uint8_t* p = &pixels[(size_t(row) * kShapeSide + size_t(column)) * 4];
            // In premultiplied white the colour equals the alpha, so one value fills all four
            // bytes.
            p[0] = p[1] = p[2] = p[3] = value;
        }
    }
    return Texture2D::createWithPixels(kShapeSide, kShapeSide, std::move(pixels));
}

bool insideEllipse(float x, float y) {
    // A radius below 1 leaves about 2.5 clear pixels at the border, so the soft edge is not cut
    // off.
    return x * x + y * y <= 0.92f * 0.92f;
}

bool insideRoundedRectangle(float x, float y) {
    constexpr float kHalf = 0.94f, kRadius = 0.3f;
    // `qx` and `qy` tell how far the point lies beyond an inner square of half-side 0.64. Only
    // where both are above zero does the radius round a corner: (0.9, 0) is inside, while (0.9,
    // 0.9) gives 0.26 twice, whose squares sum to 0.135, more than 0.09, and is outside.
    const float qx = std::max(std::fabs(x) - (kHalf - kRadius), 0.0f);
    const float qy = std::max(std::fabs(y) - (kHalf - kRadius), 0.0f);
    return std::fabs(x) <= kHalf && std::fabs(y) <= kHalf && qx * qx + qy * qy <= kRadius * kRadius;
}

std::shared_ptr<Atlas> makeShapeAtlas(const std::string& name) {
    auto atlas = std::make_shared<Atlas>(name);
    const char* shapes[] = {"rounded", "ellipse"};
    // Each shape has a page to itself, so the region's page index is the loop index and the region
    // covers the whole page untrimmed.
    for (int i = 0; i < 2; ++i) {
        AtlasPage page;
        page.name = shapes[i];
        page.width = page.height = kShapeSide;
        page.texture =
            i == 0 ? makeShapeTexture(insideRoundedRectangle) : makeShapeTexture(insideEllipse);
        atlas->addPage(std::move(page));
        AtlasRegion region;
        region.name = shapes[i];
        region.page = i;
        region.width = region.height = region.originalWidth = region.originalHeight = kShapeSide;
        atlas->addRegion(std::move(region));
    }
    return atlas;
}

Color4F fromHue(float hue, float saturation, float value) {
    // Whole turns are dropped, so any hue from 0 up works; `h` then runs from 0 to below 6 and its
    // integer part picks the sector of the colour wheel.
    const float h = std::fmod(hue, 1.0f) * 6;
    const float c = value * saturation;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    // `m` is added to all components to lift the darkest one. For hue 0.698, saturation 0.65 and
    // value 0.9, `c` is 0.585, `x` about 0.11 and `m` 0.315; sector 4 then gives about (0.425,
    // 0.315, 0.9).
    const float m = value - c;
    float r = 0, g = 0, b = 0;
    switch (int(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return Color4F{r + m, g + m, b + m, 1};
}

// Slot k > 0: hues a golden-ratio step apart stay distinct for many slots.
Color4F colorForSlot(size_t k) {
    if (k == 0)
        return Color4F{0.96f, 0.82f, 0.68f, 1};  // the body: a soft skin tone
    // Slot 1 gets hue 0.698; slot 2 gets 1.316, which `fromHue` wraps to 0.316.
    return fromHue(0.08f + float(k) * 0.618034f, 0.65f, 0.9f);
}

}  // namespace

std::shared_ptr<SkeletonData> makePlaceholderSkeleton(const CatalogEntry& entry, float scale) {
    auto data = std::make_shared<SkeletonData>(entry.name);
    data->setScale(scale);
    const float width = entry.size.width * scale;
    const float height = entry.size.height * scale;
    auto atlas = makeShapeAtlas(entry.name + " (placeholder)");
    const AtlasRegion* rounded = atlas->findRegion("rounded");
    const AtlasRegion* ellipse = atlas->findRegion("ellipse");

    BoneData root;
    root.name = "root";
    data->addBone(std::move(root));

    Skin& skin = data->addSkin(std::make_unique<Skin>("default"));
    // Shapes other than the body share a grid over its middle, in reading
    // order from the top left.
    const size_t others = entry.slots.empty() ? 0 : entry.slots.size() - 1;
    const float gridWidth = width * 0.7f, gridHeight = height * 0.7f;
    // Picks the column count that makes cells nearly square. Six shapes on a 210 by 140 grid give
    // the root of 9, so 3 columns and 2 rows of 70 by 70 cells, with shapes 56 wide. The lower
    // bounds keep a flat size or an empty grid from causing a division by zero.
    const auto columns = size_t(std::max(
        1.0f, std::round(std::sqrt(float(others) * gridWidth / std::max(gridHeight, 1e-3f)))));
    // Rounds up so that a partly filled last row still counts.
    const size_t rows = std::max<size_t>(1, (others + columns - 1) / columns);
    const float cellWidth = gridWidth / float(columns), cellHeight = gridHeight / float(rows);
    const float shapeSide = std::min(cellWidth, cellHeight) * 0.8f;

    for (size_t k = 0; k < entry.slots.size(); ++k) {
        SlotData slot;
        slot.name = entry.slots[k];
        slot.attachmentName = entry.slots[k];
        data->addSlot(std::move(slot));
        // The slot was just appended, so its index is the last one; the skin files the attachment
        // under it.
        const int slotIndex = int(data->getSlots().size()) - 1;

        RegionAttachment::Placement placement;
        const AtlasRegion* region = ellipse;
        if (k == 0) {
            // A placement gives the centre, so half the height rests the body's lower edge on the
            // root bone.
            placement.y = height / 2;
            placement.width = width;
            placement.height = height;
            region = rounded;
        } else {
            const size_t cell = k - 1;
            placement.x = -gridWidth / 2 + (float(cell % columns) + 0.5f) * cellWidth;
            // The grid runs from 0.85 down to 0.15 of the height, which centres it on the body.
            // With a height of 200 and cells 70 high, the rows are centred at 135 and 65.
            placement.y = height * 0.85f - (float(cell / columns) + 0.5f) * cellHeight;
            placement.width = placement.height = shapeSide;
            // Even slots take the rounded shape and odd ones the ellipse, so neighbours in a row
            // differ in outline as well as colour.
            if (k % 2 == 0)
                region = rounded;
        }
        auto attachment = std::make_unique<RegionAttachment>(entry.slots[k], placement);
        attachment->setRegion(atlas.get(), region);
        attachment->setColor(colorForSlot(k));
        skin.addAttachment(slotIndex, entry.slots[k], std::move(attachment));
    }

    for (size_t i = 0; i < entry.animations.size(); ++i) {
        const CatalogAnimation& source = entry.animations[i];
        // A duration that is infinite, not a number or negative becomes 0, and the clip then holds
        // a single still key.
        const float duration = std::isfinite(source.duration) ? std::max(source.duration, 0.0f) : 0;
        // A little higher for every other animation, so that switching shows.
        const float lift = std::max(2.0f, height * (0.015f + 0.01f * float(i % 3)));
        // Translate reads two channels, x and y, so the keys must have two.
        Keyframes keys(2);
        const float still[2] = {0, 0}, raised[2] = {0, lift};
        keys.addKey(0, still);
        if (duration > 0) {
            keys.addKey(duration / 2, raised);
            keys.addKey(duration, still);
            // Runs after the keys are added, because each curve needs the key that follows it.
            // Only y is eased, as x stays 0 throughout. Control values of 0 and 1 flatten the
            // curve at both ends, so the bob slows at the top and joins smoothly when repeated.
            for (size_t key = 0; key < 2; ++key)
                keys.setRelativeBezier(key, 1, 0.42f, 0, 0.58f, 1);
        }
        std::vector<std::unique_ptr<Timeline>> timelines;
        // Bone 0 is the root added above.
        timelines.push_back(
            std::make_unique<BoneTimeline>(BoneProperty::Translate, 0, std::move(keys)));
        data->addAnimation(AnimationClip(source.name, std::move(timelines), duration));
    }

    data->setAtlas(std::move(atlas));
    // A temporary skeleton in its setup pose measures the bounds, so this has to follow the slots,
    // attachments and atlas.
    const Skeleton setupPose(data);
    data->setSetupBounds(setupPose.computeBounds());
    return data;
}

}  // namespace engine
