#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// Shared helpers of the scenes: requests to the host and the skeleton
/// functions. Static functions only.
class mHelper {
public:
    mHelper() = delete;

    // --- building scenes ----------------------------------------------------
    /// A sprite of `picture` at `position`, added to `parent` at z order `z`.
    static engine::Sprite* addSprite(engine::Node* parent, const std::string& picture,
                                     const engine::Vec2& position, int z = 0);
    /// A picture name from a printf format with one number ("Germ_%d.png", 3).
    static std::string numbered(const char* format, int number);

    // --- host requests (fire and forget) -----------------------------------
    /// A full-screen advertisement; the game goes on at once.
    static void showFullScreenAd();
    /// The host's share dialog for "Image_Save.png" in the writable directory.
    static void shareImage();
    /// Copies "Image_Save.png" from the writable directory into the album.
    static void saveImageToCameraRoll();

    // --- skeletons ----------------------------------------------------------
    /// A new skeleton with its own pose, slot colours and tracks, on the data
    /// of `jsonFile` loaded once for the process. The key is the JSON name
    /// alone: the atlas and scale of the first load stay.
    static engine::SkeletonAnimation* createAnimation(const std::string& jsonFile,
                                                      const std::string& atlasFile, float scale);
    /// One log line per animation of the skeleton's data, in the data's order.
    static void printAllAnimation(engine::SkeletonAnimation* skeleton);

    // Slot alpha (0 hidden, 1 shown). A slot the skeleton lacks is left
    // alone and reads as 0.
    static void hideSlot(engine::SkeletonAnimation* skeleton, const std::string& slotName);
    static void showSlot(engine::SkeletonAnimation* skeleton, const std::string& slotName);
    static void SetOpacityItem(engine::SkeletonAnimation* skeleton, const std::string& slotName,
                               float alpha);
    static float GetItemOpacity(engine::SkeletonAnimation* skeleton, const std::string& slotName);

    /// The loaded skeletons by JSON file name. They are never shown; they only
    /// keep the data (and its atlas pictures) for the rest of the process.
    static std::map<std::string, engine::RefPtr<engine::SkeletonAnimation>> skeleRendererCache;
};
