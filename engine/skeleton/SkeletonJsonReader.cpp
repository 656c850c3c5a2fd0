/*
 * Turns the JSON text of a skeleton into SkeletonData. The entry point parses the text and hands
 * the root to a Reader, which fills one SkeletonData in a fixed order: bones, slots, skins, linked
 * meshes, animations and last the setup bounds. Later parts refer to earlier ones by name, and
 * most names become indices as they are read, so the order matters. A problem is thrown where it
 * is found, gains the names of the enclosing parts on its way up, and ends as one log line and
 * empty data. Lengths are multiplied by the scale while reading; angles, scale factors and weights
 * are not.
 */
#include "engine/skeleton/SkeletonJsonReader.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/skeleton/AnimationJsonReader.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonFields.h"

namespace engine {

using namespace skeleton_json;

namespace {

// Weighted vertices list several bones each; bound their total as well.
constexpr size_t kMaxMeshNumbers = 4'000'000;

// Matches the whole name, case included. The "inherit" and "transform" fields both come through
// here, so they accept the same names. An unknown name rejects the file instead of falling back to
// a default.
BoneInherit parseInherit(std::string_view name) {
    if (name == "normal")
        return BoneInherit::Normal;
    if (name == "onlyTranslation")
        return BoneInherit::OnlyTranslation;
    if (name == "noRotationOrReflection")
        return BoneInherit::NoRotationOrReflection;
    if (name == "noScale")
        return BoneInherit::NoScale;
    if (name == "noScaleOrReflection")
        return BoneInherit::NoScaleOrReflection;
    fail("unknown inheritance " + inQuotes(name));
}

// A slot without a blend arrives here as "normal" through the fallback in readSlots. A name
// outside these four rejects the file.
SlotBlend parseBlend(std::string_view name) {
    if (name == "normal")
        return SlotBlend::Normal;
    if (name == "additive")
        return SlotBlend::Additive;
    if (name == "multiply")
        return SlotBlend::Multiply;
    if (name == "screen")
        return SlotBlend::Screen;
    fail("unknown blend " + inQuotes(name));
}

// The major number of a version such as "3.8.99"; 0 when absent or odd.
int majorVersion(std::string_view version) {
    int major = 0;
    // from_chars stops at the first character that is no digit, so "3.8.99" gives 3. When it finds
    // no number it leaves the 0 in place, which is why its result needs no check.
    std::from_chars(version.data(), version.data() + version.size(), major);
    return major;
}

// Reads one file per object: everything is gathered in _data, which run returns, so a second run
// would add to the result of the first.
class Reader {
public:
    Reader(const std::string& origin, std::shared_ptr<const Atlas> atlas, float scale)
        : _data(std::make_shared<SkeletonData>(origin)), _atlas(std::move(atlas)), _scale(scale) {}

    std::shared_ptr<SkeletonData> run(Object root) {
        _data->setAtlas(_atlas);
        _data->setScale(_scale);
        Rect headerBounds;
        // Stays 0 when the header or its version is absent, and 0 passes the "before 4" test
        // below, so such files are read as the older format.
        int version = 0;
        if (const auto header = field(root, "skeleton")) {
            const Object skeleton = asObject(*header, "'skeleton'");
            version = majorVersion(readString(skeleton, "spine", ""));
            headerBounds =
                Rect(readFloat(skeleton, "x", 0) * _scale, readFloat(skeleton, "y", 0) * _scale,
                     readFloat(skeleton, "width", 0) * _scale,
                     readFloat(skeleton, "height", 0) * _scale);
        }
        // Bones are the one section a file must have, and readBones refuses an empty list as well.
        // The header, slots, skins and animations may each be absent.
        const auto bones = field(root, "bones");
        if (!bones)
            fail("no bones");
        readBones(*bones);
        if (const auto slots = field(root, "slots"))
            readSlots(*slots);
        if (const auto skins = field(root, "skins"))
            readSkins(*skins);
        // Has to follow readSkins, which queues the linked meshes, and to come before the setup
        // pose is measured below, because a linked mesh gets its geometry only here.
        resolveLinkedMeshes();
        if (const auto animations = field(root, "animations")) {
            // Files before the 4.0 format write Bezier curves relative to each segment.
            const AnimationJsonReader reader(*_data, version < 4, _scale);
            for (const simdjson::dom::key_value_pair nameEntry :
                 asObject(*animations, "'animations'")) {
                const std::string animationName(nameEntry.key);
                const Element json = nameEntry.value;
                within([&] { return "animation " + inQuotes(animationName); },
                       [&] {
                           // Checked inside the context, so the message names the animation that
                           // went over the limit.
                           if (_data->getAnimations().size() >= kMaxItems)
                               fail("too many animations");
                           _data->addAnimation(
                               reader.read(animationName, asObject(json, "animation")));
                       });
            }
        }
        // Built once bones, slots and skins are complete, because the bounds are those of the
        // posed skeleton. The header's rectangle is used only when the measured width and height
        // are both not above zero; one positive side is enough to keep the measured one.
        const Skeleton setupPose(_data);
        const Rect bounds = setupPose.computeBounds();
        _data->setSetupBounds(bounds.size.width > 0 || bounds.size.height > 0 ? bounds
                                                                              : headerBounds);
        return _data;
    }

private:
    void readBones(Element json) {
        const Array bones = asArray(json, "'bones'");
        checkedSize(bones, kMaxItems, "bones");
        for (Element element : bones) {
            // The number of bones added so far is also this bone's position in the list, counted
            // from 0, so it can identify the bone in a message before its name is known.
            const size_t index = _data->getBones().size();
            within([&] { return "bone " + std::to_string(index); },
                   [&] {
                       const Object bone = asObject(element, "bone");
                       BoneData data;
                       data.name = std::string(readString(bone, "name", ""));
                       if (data.name.empty())
                           fail("no name");
                       // The second context adds the name, so an error in the fourth bone starts
                       // with "bone 3", then gives its name, then the problem.
                       within([&] { return inQuotes(data.name); }, [&] { readBone(bone, data); });
                       _data->addBone(std::move(data));
                   });
        }
        if (_data->getBones().empty())
            fail("no bones");
    }

    void readBone(Object bone, BoneData& data) {
        // The bone being read is not in _data yet, so a hit here is an earlier bone. Names must be
        // unique because parents and slots find their bones by name.
        if (_data->findBoneIndex(data.name) >= 0)
            fail("named twice");
        if (const auto parent = readOptionalString(bone, "parent")) {
            // Only bones earlier in the list can be found, so a parent always has a lower index
            // than its child. A bone that names itself or a later bone fails here, which also
            // rules out circles.
            data.parentIndex = _data->findBoneIndex(*parent);
            if (data.parentIndex < 0)
                fail("parent " + inQuotes(*parent) + " not found");
        }
        data.length = readFloat(bone, "length", 0) * _scale;
        data.setup.x = readFloat(bone, "x", 0) * _scale;
        data.setup.y = readFloat(bone, "y", 0) * _scale;
        // Rotation and shear are angles and scaleX and scaleY are factors, so the file scale must
        // not touch them. A missing scale means 1, not 0, which would collapse the bone.
        data.setup.rotation = readFloat(bone, "rotation", 0);
        data.setup.scaleX = readFloat(bone, "scaleX", 1);
        data.setup.scaleY = readFloat(bone, "scaleY", 1);
        data.setup.shearX = readFloat(bone, "shearX", 0);
        data.setup.shearY = readFloat(bone, "shearY", 0);
        // The first form present wins: "inherit", then "transform", then the two flags. A null
        // field counts as absent and passes on to the next form.
        if (const auto inherit = readOptionalString(bone, "inherit")) {
            data.inherit = parseInherit(*inherit);
        } else if (const auto transform = readOptionalString(bone, "transform")) {
            data.inherit = parseInherit(*transform);
        } else {
            // The oldest files say which parts are taken over one by one.
            const bool rotation = readBool(bone, "inheritRotation", true);
            const bool scale = readBool(bone, "inheritScale", true);
            // Both flags off must be tested first, or the rotation branch would take that case and
            // lose the scale flag. With both on, data.inherit keeps its default.
            if (!rotation && !scale) {
                data.inherit = BoneInherit::OnlyTranslation;
            } else if (!rotation) {
                data.inherit = BoneInherit::NoRotationOrReflection;
            } else if (!scale) {
                data.inherit = BoneInherit::NoScale;
            }
        }
    }

    void readSlots(Element json) {
        const Array slots = asArray(json, "'slots'");
        checkedSize(slots, kMaxItems, "slots");
        for (Element element : slots) {
            const size_t index = _data->getSlots().size();
            within([&] { return "slot " + std::to_string(index); },
                   [&] {
                       const Object slot = asObject(element, "slot");
                       SlotData data;
                       data.name = std::string(readString(slot, "name", ""));
                       if (data.name.empty())
                           fail("no name");
                       within([&] { return inQuotes(data.name); },
                              [&] {
                                  if (_data->findSlotIndex(data.name) >= 0)
                                      fail("named twice");
                                  const std::string_view bone = readString(slot, "bone", "");
                                  // All bones are in place by now, so a slot may follow any of
                                  // them, wherever it stands in the list.
                                  data.boneIndex = _data->findBoneIndex(bone);
                                  if (data.boneIndex < 0)
                                      fail("bone " + inQuotes(bone) + " not found");
                                  data.color = readColor(slot, "color", Color4F{});
                                  // Kept as a name, because the skins that hold the attachments
                                  // are read after the slots. Absent and null both mean that the
                                  // slot shows nothing at first.
                                  data.attachmentName = std::string(
                                      readOptionalString(slot, "attachment").value_or(""));
                                  data.blend = parseBlend(readString(slot, "blend", "normal"));
                              });
                       _data->addSlot(std::move(data));
                   });
        }
    }

    void readSkins(Element json) {
        Object byName;
        // The type of the value decides the form: an object is the older one, keyed by skin name,
        // and anything else has to be a list. The older form has no size check here; readSkin
        // counts the skins for both.
        if (json.get_object().get(byName) == simdjson::SUCCESS) {
            // Older files: { skin name: { slot name: { key: attachment } } }.
            for (auto [name, slots] : byName)
                readSkin(name, slots);
            return;
        }
        const Array skins = asArray(json, "'skins'");
        checkedSize(skins, kMaxItems, "skins");
        for (Element element : skins) {
            const Object skin = asObject(element, "skin");
            const std::string_view name = readString(skin, "name", "");
            if (const auto attachments = field(skin, "attachments")) {
                readSkin(name, *attachments);
            } else {
                // A skin without attachments is still added, so that a later lookup by name finds
                // it.
                readSkin(name, std::nullopt);
            }
        }
    }

    void readSkin(std::string_view name, std::optional<Element> slots) {
        const std::string skinName(name);
        within([&] { return "skin " + inQuotes(skinName); },
               [&] {
                   if (_data->getSkins().size() >= kMaxItems)
                       fail("too many skins");
                   // Added before its attachments are read. If one of them fails, the whole
                   // SkeletonData is dropped, so a half-filled skin never reaches the caller.
                   Skin& skin = _data->addSkin(std::make_unique<Skin>(skinName));
                   if (!slots)
                       return;
                   for (const simdjson::dom::key_value_pair slotNameEntry :
                        asObject(*slots, "attachments")) {
                       const std::string_view slotName = slotNameEntry.key;
                       const Element attachments = slotNameEntry.value;
                       // Attachments are stored by slot index, so the slots must have been read
                       // before the skins. An unknown slot name rejects the file.
                       const int slot = _data->findSlotIndex(slotName);
                       if (slot < 0)
                           fail("slot " + inQuotes(slotName) + " not found");
                       for (const simdjson::dom::key_value_pair keyEntry :
                            asObject(attachments, "slot attachments")) {
                           const std::string attachmentKey(keyEntry.key);
                           const Element attachment = keyEntry.value;
                           within([&] { return "attachment " + inQuotes(attachmentKey); },
                                  [&] {
                                      readAttachment(skin, slot, attachmentKey,
                                                     asObject(attachment, "attachment"));
                                  });
                       }
                   }
               });
    }

    void readAttachment(Skin& skin, int slot, const std::string& key, Object json) {
        // The fallbacks form a chain: the name defaults to the key, and the path to the name. An
        // attachment under the key "head" with neither field looks up the atlas region "head".
        const std::string name(readString(json, "name", key));
        const std::string_view type = readString(json, "type", "region");
        const std::string path(readString(json, "path", name));
        const Color4F color = readColor(json, "color", Color4F{});
        if (type == "region") {
            const AtlasRegion* region = findRegion(path, key);
            RegionAttachment::Placement placement;
            placement.x = readFloat(json, "x", 0) * _scale;
            placement.y = readFloat(json, "y", 0) * _scale;
            placement.rotation = readFloat(json, "rotation", 0);
            placement.scaleX = readFloat(json, "scaleX", 1);
            placement.scaleY = readFloat(json, "scaleY", 1);
            // Without a width or height in the file, the region's original size is used, also
            // scaled: 200 pixels at scale 0.5 give 100. With no region either, the size is 0.
            placement.width =
                readFloat(json, "width", region ? float(region->originalWidth) : 0) * _scale;
            placement.height =
                readFloat(json, "height", region ? float(region->originalHeight) : 0) * _scale;
            auto attachment = std::make_unique<RegionAttachment>(name, placement);
            attachment->setRegion(_atlas.get(), region);
            attachment->setColor(color);
            skin.addAttachment(slot, key, std::move(attachment));
        } else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") {
            auto mesh = std::make_unique<MeshAttachment>(name);
            readMeshGeometry(json, *mesh);
            mesh->setRegion(_atlas.get(), findRegion(path, key));
            mesh->setColor(color);
            skin.addAttachment(slot, key, std::move(mesh));
        } else if (type == "linkedmesh") {
            auto mesh = std::make_unique<MeshAttachment>(name);
            mesh->setColor(color);
            LinkedMesh link;
            // Taken before the move below, which leaves the local unique_ptr null. The geometry
            // and the region are filled in through this pointer by resolveLinkedMeshes.
            link.mesh = mesh.get();
            link.owner = skin.getName();
            link.slot = slot;
            link.parent = std::string(readString(json, "parent", ""));
            // A parent without a skin is looked for in the skin named "default", not in the skin
            // that holds the linked mesh.
            link.parentSkin = std::string(readString(json, "skin", "default"));
            link.path = path;
            link.key = key;
            skin.addAttachment(slot, key, std::move(mesh));
            _linkedMeshes.push_back(std::move(link));
        } else if (type != "boundingbox" && type != "path" && type != "point" &&
                   type != "clipping") {
            fail("unknown type " + inQuotes(type));
        }
        // Bounding boxes, paths, points and clipping areas draw nothing.
    }

    void readMeshGeometry(Object json, MeshAttachment& mesh) {
        const auto uvsField = field(json, "uvs");
        const auto trianglesField = field(json, "triangles");
        const auto verticesField = field(json, "vertices");
        if (!uvsField || !trianglesField || !verticesField) {
            fail("a mesh needs uvs, triangles and vertices");
        }
        // Two numbers per vertex, so the limit is 131070 numbers for 65535 vertices.
        const std::vector<float> uvNumbers = readNumbers(*uvsField, "uvs", 2 * kMaxMeshVertices);
        if (uvNumbers.size() % 2 != 0)
            fail("odd number of uvs");
        const size_t vertexCount = uvNumbers.size() / 2;
        std::vector<Vec2> uvs(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i)
            uvs[i] = Vec2(uvNumbers[2 * i], uvNumbers[2 * i + 1]);

        const Array triangleList = asArray(*trianglesField, "triangles");
        const size_t indexCount = checkedSize(triangleList, 6 * kMaxMeshVertices, "triangles");
        if (indexCount % 3 != 0)
            fail("triangles are not in threes");
        std::vector<uint16_t> triangles;
        triangles.reserve(indexCount);
        for (Element index : triangleList) {
            // With at most 65535 vertices the highest index is 65534, so the cast to 16 bits loses
            // nothing. Without vertices the upper bound is -1 and no index is accepted.
            triangles.push_back(uint16_t(asInt(index, "triangle index", 0, int(vertexCount) - 1)));
        }

        const std::vector<float> vertices =
            readNumbers(*verticesField, "vertices", kMaxMeshNumbers);
        // The count tells the two forms apart. Plain vertices have two numbers each, like the uvs;
        // weighted ones have at least five: a bone count, a bone, x, y and a weight. Four vertices
        // thus give 8 numbers when plain and 20 or more when weighted.
        if (vertices.size() == uvNumbers.size()) {
            std::vector<Vec2> positions(vertexCount);
            for (size_t i = 0; i < vertexCount; ++i) {
                positions[i] = Vec2(vertices[2 * i] * _scale, vertices[2 * i + 1] * _scale);
            }
            mesh.setVertices(std::move(positions));
        } else {
            readWeights(vertices, vertexCount, mesh);
        }
        mesh.setRegionUVs(std::move(uvs));
        mesh.setTriangles(std::move(triangles));
    }

    // Weighted vertices: per vertex a bone count, then per bone its index,
    // the position in that bone's space and the weight.
    void readWeights(const std::vector<float>& numbers, size_t vertexCount, MeshAttachment& mesh) {
        // Held as float to compare with the numbers of the file. The list is capped at 100000
        // bones, which a float holds exactly.
        const auto boneCount = float(_data->getBones().size());
        std::vector<MeshAttachment::Weight> weights;
        // Where each vertex starts in the flat weights list, plus a closing entry. Two vertices
        // with one and two bones give 0, 1, 3, so vertex v owns the weights from entry v up to,
        // not including, entry v + 1.
        std::vector<uint32_t> firstWeight;
        firstWeight.reserve(vertexCount + 1);
        size_t i = 0;
        const auto next = [&]() {
            if (i >= numbers.size())
                fail("vertices end early");
            return numbers[i++];
        };
        for (size_t v = 0; v < vertexCount; ++v) {
            firstWeight.push_back(uint32_t(weights.size()));
            const float count = next();
            // The range is tested before the cast, because converting a float that does not fit an
            // int is undefined. The second test rejects fractions such as 1.5.
            if (!(count >= 1 && count <= boneCount) || count != float(int(count))) {
                fail("vertex " + std::to_string(v) + " has a bad bone count");
            }
            for (int b = 0; b < int(count); ++b) {
                const float bone = next();
                if (!(bone >= 0 && bone < boneCount) || bone != float(int(bone))) {
                    fail("vertex " + std::to_string(v) + " names a bone that does not exist");
                }
                MeshAttachment::Weight weight;
                weight.bone = int(bone);
                weight.position.x = next() * _scale;
                weight.position.y = next() * _scale;
                weight.weight = next();
                weights.push_back(weight);
            }
        }
        // Each vertex has taken what its bone count asked for, so numbers left over mean that the
        // list holds more than the uvs have vertices.
        if (i != numbers.size())
            fail("vertices do not match the uvs");
        firstWeight.push_back(uint32_t(weights.size()));
        mesh.setWeightedVertices(std::move(weights), std::move(firstWeight));
    }

    const AtlasRegion* findRegion(const std::string& path, const std::string& key) const {
        // Loading without an atlas is allowed, so this case is not logged; a region missing from a
        // given atlas is. Neither rejects the file.
        if (!_atlas)
            return nullptr;
        const AtlasRegion* region = _atlas->findRegion(path);
        if (!region) {
            log("%s: attachment '%s': region '%s' is not in %s; it draws nothing",
                _data->getName().c_str(), key.c_str(), path.c_str(), _atlas->getName().c_str());
        }
        return region;
    }

    // Linked meshes share the geometry of a mesh that may come later in the
    // file, even in another skin, so they are completed once all are read.
    struct LinkedMesh {
        MeshAttachment* mesh = nullptr;
        // Used only in error messages: links are resolved after readSkin has ended, so its
        // contexts no longer add the skin and attachment names.
        std::string owner;
        // The parent is looked up in this same slot, even when it sits in another skin.
        int slot = 0;
        std::string parent;
        std::string parentSkin;
        std::string path;
        std::string key;
    };

    void resolveLinkedMeshes() {
        std::vector<LinkedMesh> pending = std::move(_linkedMeshes);
        // The meshes that still lack geometry. A link whose parent is in this list has to wait, or
        // it would copy an empty mesh.
        std::vector<const MeshAttachment*> unresolved;
        for (const LinkedMesh& link : pending)
            unresolved.push_back(link.mesh);
        const auto isUnresolved = [&](const Attachment* a) {
            return std::find(unresolved.begin(), unresolved.end(), a) != unresolved.end();
        };
        // A linked mesh may link to another linked mesh: settle them in rounds.
        while (!pending.empty()) {
            std::vector<LinkedMesh> waiting;
            for (LinkedMesh& link : pending) {
                const Skin* skin = _data->findSkin(link.parentSkin);
                if (!skin) {
                    fail("skin " + inQuotes(link.owner) + " attachment " + inQuotes(link.key) +
                         ": skin " + inQuotes(link.parentSkin) + " not found");
                }
                const Attachment* parent = skin->getAttachment(link.slot, link.parent);
                // The type check is what permits the static_cast to MeshAttachment below.
                if (!parent || parent->getType() != AttachmentType::Mesh) {
                    fail("skin " + inQuotes(link.owner) + " attachment " + inQuotes(link.key) +
                         ": parent mesh " + inQuotes(link.parent) + " not found");
                }
                if (isUnresolved(parent)) {
                    // If A links to B and B to a full mesh, with A first, the first round puts A
                    // back and settles B, and the second settles A. With B first, one round does
                    // both.
                    waiting.push_back(std::move(link));
                    continue;
                }
                link.mesh->copyGeometry(static_cast<const MeshAttachment&>(*parent));
                link.mesh->setRegion(_atlas.get(), findRegion(link.path, link.key));
                std::erase(unresolved, link.mesh);
            }
            // Moving links out does not shrink pending, so equal sizes mean that the round settled
            // nothing and no later one would. A mesh that links to itself ends here too.
            if (waiting.size() == pending.size())
                fail("linked meshes link in a circle");
            pending = std::move(waiting);
        }
    }

    std::shared_ptr<SkeletonData> _data;
    std::shared_ptr<const Atlas> _atlas;
    float _scale;
    std::vector<LinkedMesh> _linkedMeshes;
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJsonReader::read(std::string_view json,
                                                       const std::string& origin,
                                                       std::shared_ptr<const Atlas> atlas,
                                                       float scale) {
    // The parser owns the parsed document, and the root and all elements point into it, so it has
    // to outlive the Reader's run.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (const auto error = parser.parse(json.data(), json.size()).get(root);
        error != simdjson::SUCCESS) {
        log("%s: not valid JSON (%s)", origin.c_str(), simdjson::error_message(error));
        return std::make_shared<SkeletonData>(origin);
    }
    try {
        Reader reader(origin, std::move(atlas), scale);
        return reader.run(asObject(root, "the file"));
    } catch (const SkeletonFormatError& error) {
        // Format errors arrive here with their context already in front. Other exceptions pass
        // through the contexts unchanged and are logged with their own text only.
        log("%s: %s", origin.c_str(), error.what());
    } catch (const std::exception& error) {
        // Allocation failures and the like: still no crash for a bad file.
        log("%s: %s", origin.c_str(), error.what());
    }
    // A fresh object, so nothing read before the failure reaches the caller.
    return std::make_shared<SkeletonData>(origin);
}

}  // namespace engine
