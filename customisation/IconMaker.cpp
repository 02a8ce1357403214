/*
 * Makes the square pictures of unlockable items: alone, framed in a rarity colour, grouped, or as
 * the frames of a turn. `Photo` draws the bare item, and `For` and `ForGroup` lay such photos over
 * the background from `Framed`; `Dressed` and `Turning` pose their own models. Lookups go to the
 * in-memory maps, then, for rendered models, to a disk folder, and when both fail a temporary
 * model is built for `IconRenderer`. Without a drawing render system the lookups return at most
 * pictures already in memory.
 */
#include "customisation/IconMaker.h"

#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "economy/RewardObject.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/IconRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>

namespace zk {
namespace {

// Pictures by prefixed key (`photo:`, `icon:`, `group:`, `dressed:`), so one item can have several
// without a clash. A key present with a null picture records that no model stands for the item,
// unlike a missing key.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Kept() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> kept;
    return kept;
}

// Turn frames by bare `unlockId`. References handed out by `Turning` point into this map; they
// survive later insertions, as map nodes do not move, but not `Forget`.
std::map<std::string, std::vector<std::shared_ptr<Texture>>, std::less<>>& KeptTurning() {
    static std::map<std::string, std::vector<std::shared_ptr<Texture>>, std::less<>> kept;
    return kept;
}

bool CanDraw() { return RenderSystem::current() && RenderSystem::current()->drawing(); }

/// On the GPU before it first shows: the frame that swaps a picture in then uploads and allocates nothing.
const std::shared_ptr<Texture>& Uploaded(const std::shared_ptr<Texture>& picture) {
    if (picture && RenderSystem::current()) RenderSystem::current()->PrepareTexture(*picture);
    return picture;
}

/// Raised whenever the studio's look changes (angles, lights, rim, sizes), so pictures kept on disk are drawn anew.
constexpr const char* STUDIO_VERSION = "studio-1";

/// The folder of the data directory that keeps the pictures between runs, named by a hash of what they are made
/// from (the looks, the catalogue and the studio): a changed look or catalogue draws its pictures anew.
std::string DiskFolder() {
    static std::string folder;
    static std::string madeFor;
    const std::string& data = Application::persistentDataPath();
    if (data.empty()) return {};
    // Hashing reads whole directories, so it is done once per data path; files changed afterwards
    // go unnoticed while that path stays the same.
    if (madeFor == data) return folder;
    // FNV-1a over every file's path and bytes, in path order.
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](std::string_view bytes) {
        for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    };
    mix(STUDIO_VERSION);
    const std::string catalogue = UnlocksManager::catalogueDirectory.empty() ? JoinPath(Application::assetsPath(), "catalogue")
                                                                             : UnlocksManager::catalogueDirectory;
    for (const std::string& dir : {JoinPath(Application::assetsPath(), "characters"), catalogue}) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
        // Directory iteration has no set order and the hash depends on order, so without the sort
        // the same files could name another folder on the next run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            // The bare file name goes in, not its directories, so moving the installation does not
            // discard the pictures.
            mix(file.filename().string());
            if (const auto bytes = ReadFile(file.string())) mix(*bytes);
        }
    }
    madeFor = data;
    folder = JoinPath(JoinPath(data, "icons"), fmt::format("{:016x}", h));
    return folder;
}

// Turns characters other than letters, digits, `-` and `_` into `_`, as keys hold colons that some
// file systems reject: `turn:fox:3` becomes `turn_fox_3.png`.
std::string DiskName(std::string_view name) {
    std::string safe;
    for (const char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return safe + ".png";
}

/// A picture kept by an earlier run; null (a damaged one logged) when there is none.
std::shared_ptr<Texture> LoadKept(std::string_view name) {
    const std::string folder = DiskFolder();
    if (folder.empty()) return nullptr;
    const std::string path = JoinPath(folder, DiskName(name));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    const auto bytes = ReadFile(path);
    std::shared_ptr<Texture> picture = bytes ? Texture::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end())) : nullptr;
    if (!picture || picture->width() != IconMaker::ICON_SIZE || picture->height() != IconMaker::ICON_SIZE) {
        Log::Warning("The kept icon {} does not read as one; it is drawn again.", path);
        return nullptr;
    }
    return picture;
}

void StoreKept(std::string_view name, const Texture& picture) {
    const std::string folder = DiskFolder();
    if (folder.empty() || GameFilesFrozen()) return;
    std::error_code ec;
    // The sweep runs just when this hash has no folder yet, as with the first picture stored after
    // a change of looks.
    if (!std::filesystem::is_directory(folder, ec)) {
        // Pictures of looks that have since changed are never read again.
        const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
        for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && it->path() != std::filesystem::path(folder)) std::filesystem::remove_all(it->path(), ec);
        // On a first run the `icons` folder is missing too and the sweep leaves an error in `ec`,
        // which must not count against the write below.
        ec.clear();
    }
    std::filesystem::create_directories(folder, ec);
    const std::vector<uint8_t> png = picture.EncodePng();
    if (ec || png.empty() ||
        !WriteFileAtomic(JoinPath(folder, DiskName(name)), std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        Log::Warning("The icon {} could not be kept in {}; it is drawn again at the next start.", name, folder);
}

/// Paints `c` over the pixel with `coverage` (0..1) of it, straight alpha.
void Blend(Texture& t, int x, int y, Color c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const Color under = t.GetPixel(x, y);
    // Colours are weighted by alpha and divided by the resulting alpha. White at half coverage
    // over opaque black gives 0.5 grey at alpha 1; over an empty pixel it stays white at alpha
    // 0.5.
    const float outA = a + under.a * (1.0f - a);
    if (outA <= 0.0f) return;
    const auto mix = [&](float top, float bottom) { return (top * a + bottom * under.a * (1.0f - a)) / outA; };
    t.SetPixel(x, y, Color(mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), outA));
}

/// `top` laid over `base` with its centre at (cx, cy) of `base`, `scale` of its own size.
void Overlay(Texture& base, const Texture& top, float cx, float cy, float scale) {
    const float w = static_cast<float>(top.width()) * scale, h = static_cast<float>(top.height()) * scale;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - w * 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - h * 0.5f)));
    const int x1 = std::min(base.width(), static_cast<int>(std::ceil(cx + w * 0.5f)));
    const int y1 = std::min(base.height(), static_cast<int>(std::ceil(cy + h * 0.5f)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Bilinear, so a picture drawn smaller keeps its smooth edges.
            const float sx = (static_cast<float>(x) + 0.5f - (cx - w * 0.5f)) / scale - 0.5f;
            // Both formulas map pixel centre to pixel centre. At scale 0.5, with the rectangle
            // starting at 0, target row 0 maps to 0.5 / 0.5 - 0.5 = 0.5, midway between source
            // rows 0 and 1.
            const float sy = (static_cast<float>(y) + 0.5f - (cy - h * 0.5f)) / scale - 0.5f;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            const float fx = sx - ix, fy = sy - iy;
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int px = ix + (k & 1), py = iy + (k >> 1);
                const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const Color p = top.GetPixel(px, py);
                // Colours are weighted by their alpha as well, so the colour of transparent pixels
                // does not bleed into the edges; dividing by `acc[3]` below undoes the weight.
                acc[0] += p.r * p.a * wgt;
                acc[1] += p.g * p.a * wgt;
                acc[2] += p.b * p.a * wgt;
                acc[3] += p.a * wgt;
            }
            if (acc[3] <= 0.001f) continue;
            Blend(base, x, y, Color(acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], 1.0f), acc[3]);
        }
}

// Factors above 1 brighten, so channels are capped: 0.9 at 1.15 would be 1.035 and becomes 1.
Color Scaled(Color c, float k) { return Color(std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a); }

Color RarityOf(RewardTier tier) {
    return ColorManager::instance ? ColorManager::instance->RarityColor(static_cast<int>(tier)) : Color(0.7f, 0.7f, 0.75f, 1.0f);
}

// The wearer for accessory pictures: the first entry of the first group that has one. Null means
// that nobody can model the item.
const CharacterRewardObject* FirstCharacter() {
    const CharacterManager* roster = CharacterManager::instance;
    if (!roster) return nullptr;
    for (const CharacterGroup& group : roster->characters)
        if (group.Count() > 0) return group[0];
    return nullptr;
}

/// A dressed model standing for the item, in full colour, with no effects; null for a kind without a model.
/// The shared skin materials it turned to full colour are listed with their shaders so the caller can put them back.
struct StudioModel {
    GameObject* object = nullptr;
    CharacterRig* rig = nullptr;
    std::vector<std::pair<std::shared_ptr<Material>, std::string>> shaders;
    ~StudioModel() {
        // The materials are shared with other models, so skipping this would leave those in full
        // colour as well.
        for (auto& [material, shader] : shaders) material->SetShader(shader);
        if (object) {
            object->SetActive(false);
            GameObject::Destroy(object);
        }
    }
};

/// `savedDress` keeps a character in what the player dressed it in instead of its defaults.
void BuildModel(const RewardObject& reward, StudioModel& out, bool savedDress = false) {
    CharacterManager* roster = CharacterManager::instance;
    if (!roster) return;
    const CharacterRewardObject* character = nullptr;
    const SkinRewardObject* skin = nullptr;
    const AccessoryRewardObject* accessory = nullptr;
    // A picture needs a full outfit: a skin is shown on its own character with that character's
    // default accessory, an accessory on the first character in its default skin. Other kinds
    // leave `out` empty.
    switch (reward.rewardType()) {
        case RewardType::Character:
            character = static_cast<const CharacterRewardObject*>(&reward);
            skin = character->defaultSkin;
            accessory = character->defaultAccessory;
            break;
        case RewardType::Skin:
            skin = static_cast<const SkinRewardObject*>(&reward);
            character = skin->character;
            if (character) accessory = character->defaultAccessory;
            break;
        case RewardType::Accessory:
            character = FirstCharacter();
            if (character) skin = character->defaultSkin;
            accessory = static_cast<const AccessoryRewardObject*>(&reward);
            break;
        default: return;
    }
    if (!character) return;
    out.object = roster->GenerateCharacterGameObject(*character, out.rig);
    CharacterRig* rig = out.rig;
    if (!out.object || !rig) return;
    if (!savedDress) {
        if (skin) rig->SetSkin(*skin);
        rig->SetAccessory(accessory);
    }
    // The names are recorded after dressing, which may change the rig's materials, and before
    // `ShowUnlockedVisuals`, which changes their shaders.
    for (const auto& material : {rig->baseMat, rig->deathMat})
        if (material) out.shaders.emplace_back(material, material->shaderName());
    rig->ShowUnlockedVisuals(true);
    rig->SetParticlesState(false);
    if (rig->particlesParent) rig->particlesParent->SetActive(false);
    for (TrailRenderer* trail : rig->trail)
        if (trail) trail->SetEnabled(false);
}

IconShot PhotoShot() {
    IconShot shot;
    shot.size = IconMaker::ICON_SIZE;
    return shot;
}

/// An accessory is small on its wearer: the picture closes in on it, with as much of the wearer round it again.
std::optional<Bounds> AccessoryFrame(const StudioModel& model) {
    if (!model.rig) return std::nullopt;
    std::optional<Bounds> parts;
    for (const Ref<GameObject>& part : model.rig->spawnedAccessories) {
        const std::optional<Bounds> b = part ? IconRenderer::BoundsOf(*part) : std::nullopt;
        if (!b) continue;
        if (!parts) {
            parts = b;
        } else {
            parts->Encapsulate(b->min);
            parts->Encapsulate(b->max);
        }
    }
    if (!parts) return std::nullopt;
    const Vec3 centre = parts->center();
    // Thin axes are raised to 35 % of the diagonal, so a flat part does not give a sliver of a
    // frame. Parts measuring 1 × 0 × 0 count as 1 × 0.35 × 0.35, which times 0.5 and 1.6 gives
    // half extents of 0.8, 0.28 and 0.28.
    const Vec3 half = glm::max(parts->size(), Vec3(glm::length(parts->size()) * 0.35f)) * 0.5f * 1.6f;
    return Bounds{centre - half, centre + half};
}

}  // namespace

Color IconMaker::TrackColor(const std::string& unlockId) {
    // FNV-1a keeps the colour the same on every run and machine.
    uint32_t h = 2166136261u;
    for (const unsigned char c : unlockId) h = (h ^ c) * 16777619u;
    // The hash becomes a hue in six sectors, from 0 up to 6. A remainder of 90 gives hue 1.5 and x
    // = 0.5, hence (0.5, 1, 0), which the brightening below turns into (0.575, 0.95, 0.2).
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    const Vec3 rgb = hue < 1   ? Vec3(1, x, 0)
                     : hue < 2 ? Vec3(x, 1, 0)
                     : hue < 3 ? Vec3(0, 1, x)
                     : hue < 4 ? Vec3(0, x, 1)
                     : hue < 5 ? Vec3(x, 0, 1)
                               : Vec3(1, 0, x);
    const Vec3 bright = rgb * 0.75f + Vec3(0.2f);
    return Color(bright.x, bright.y, bright.z, 1.0f);
}

// Works out the record pixel by pixel from the distance to the centre, in layers: vinyl, label,
// dark ring, note, and last the hole, cut through alpha so that nothing covers it. Lengths scale
// with `size`, apart from the edge smoothing and the ring's width, which are in pixels.
std::shared_ptr<Texture> IconMaker::TrackDisc(Color label, int size) {
    auto disc = Texture::Create(size, size);
    const float c = size * 0.5f, radius = size * 0.46f, aa = 1.0f;
    const Color vinyl{0.07f, 0.07f, 0.09f, 1.0f};
    const Color ink{1.0f, 1.0f, 1.0f, 1.0f};
    // The note in label units (the label's radius is 1): a tilted oval head, a stem and a flag.
    const auto note = [](float u, float v) {
        // Each shape gives a value below zero inside and above zero outside, and the smallest of
        // the three joins them. The head is centred at (-0.16, -0.30) and turned by 30 degrees;
        // the stem covers u from 0.02 to 0.12 and v from -0.34 to 0.58.
        const float hu = u + 0.16f, hv = v + 0.30f;
        const float ru = hu * 0.866f + hv * 0.5f, rv = -hu * 0.5f + hv * 0.866f;
        const float head = std::sqrt(ru * ru / (0.26f * 0.26f) + rv * rv / (0.18f * 0.18f)) - 1.0f;
        const float stem = std::max(std::abs(u - 0.07f) - 0.05f, std::abs(v - 0.12f) - 0.46f);
        const float flag = std::max(std::abs(u - 0.22f) - 0.16f, std::abs(v - 0.50f + (u - 0.07f) * 0.5f) - 0.08f);
        // The head's value is relative to its radii, so 0.2, about their size, brings it near the
        // scale of the other distances.
        return std::min({head * 0.2f, stem, flag});
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float inside = 1.0f - Mathf::SmoothStep(radius - aa, radius + aa, r);
            if (inside <= 0.0f) continue;
            const float t = r / radius;
            // Grooves as faint rings, and a sheen across the vinyl from the upper left.
            const float groove = 0.05f * (0.5f + 0.5f * std::sin(t * 140.0f)) * Mathf::SmoothStep(0.42f, 0.46f, t);
            // The sixth power narrows the sheen to a streak. The small addend avoids 0 / 0 at the
            // middle pixel of an odd size, where `r` is 0.
            const float sheen = 0.18f * std::pow(std::max(0.0f, (-dx + dy) / (r + 1e-3f)), 6.0f) * Mathf::SmoothStep(0.4f, 0.5f, t);
            Color px(vinyl.r + groove + sheen, vinyl.g + groove + sheen, vinyl.b + groove * 1.2f + sheen, 1.0f);
            const float labelR = radius * 0.40f;
            const float onLabel = 1.0f - Mathf::SmoothStep(labelR - aa, labelR + aa, r);
            const float shade = 1.0f - 0.18f * (r / labelR);
            px = Color(px.r + (label.r * shade - px.r) * onLabel, px.g + (label.g * shade - px.g) * onLabel,
                       px.b + (label.b * shade - px.b) * onLabel, 1.0f);
            const float ring = 1.0f - Mathf::SmoothStep(0.8f, 2.0f, std::abs(r - labelR));
            px = Color(px.r * (1 - ring * 0.5f), px.g * (1 - ring * 0.5f), px.b * (1 - ring * 0.5f), 1.0f);
            // `note` measures in label radii, so the one-pixel smoothing is divided by `labelR` to
            // match.
            const float ink01 = 1.0f - Mathf::SmoothStep(-aa / labelR, aa / labelR, note(dx / labelR, dy / labelR));
            px = Color(px.r + (ink.r - px.r) * ink01, px.g + (ink.g - px.g) * ink01, px.b + (ink.b - px.b) * ink01, 1.0f);
            const float holeR = radius * 0.035f;
            const float hole = 1.0f - Mathf::SmoothStep(holeR - aa, holeR + aa, r);
            px.a = inside * (1.0f - hole);
            disc->SetPixel(x, y, px);
        }
    return disc;
}

std::shared_ptr<Texture> IconMaker::Framed(const Texture* photo, RewardTier tier) {
    constexpr int SIZE = ICON_SIZE;
    auto icon = Texture::Create(SIZE, SIZE);
    const Color rarity = RarityOf(tier);
    const float corner = SIZE * 0.16f, border = SIZE * 0.035f, half = SIZE * 0.5f;
    const Color top = Scaled(rarity, 0.62f), bottom = Scaled(rarity, 0.26f), rim = Scaled(rarity, 1.15f);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // A rounded square by its signed distance, a ring of the tier's colour at its edge.
            const float px = std::abs(x + 0.5f - half) - (half - corner), py = std::abs(y + 0.5f - half) - (half - corner);
            // The first term measures beyond the corner centres, the second is negative inside
            // them. In the middle of a side the larger of `px` and `py` equals `corner`, so the
            // sum is 0; at the icon's centre it is about -`half`.
            const float outside = std::sqrt(std::max(px, 0.0f) * std::max(px, 0.0f) + std::max(py, 0.0f) * std::max(py, 0.0f)) +
                                  std::min(std::max(px, py), 0.0f) - corner;
            const float cover = 1.0f - Mathf::SmoothStep(-1.0f, 0.5f, outside);
            if (cover <= 0.0f) continue;
            const float v = static_cast<float>(y) / SIZE;
            Color fill(bottom.r + (top.r - bottom.r) * v, bottom.g + (top.g - bottom.g) * v, bottom.b + (top.b - bottom.b) * v, 1.0f);
            // A soft spotlight behind the item, a little above the centre.
            const float gx = (x + 0.5f - half) / half, gy = (y + 0.5f - half * 1.1f) / half;
            const float glow = 0.35f * std::exp(-(gx * gx + gy * gy) * 2.2f);
            fill = Color(std::min(fill.r + glow, 1.0f), std::min(fill.g + glow, 1.0f), std::min(fill.b + glow, 1.0f), 1.0f);
            const float ring = Mathf::SmoothStep(-border - 1.0f, -border + 0.5f, outside);
            fill = Color(fill.r + (rim.r - fill.r) * ring, fill.g + (rim.g - fill.g) * ring, fill.b + (rim.b - fill.b) * ring, 1.0f);
            fill.a = cover;
            icon->SetPixel(x, y, fill);
        }
    // The photo's width becomes the icon's less two borders on each side: 1 - 4 × 0.035 = 0.86 of
    // it. The width test avoids a division by zero.
    if (photo && photo->width() > 0) Overlay(*icon, *photo, half, half, (SIZE - 4.0f * border) / static_cast<float>(photo->width()));
    return icon;
}

// Memory is asked before the renderer check, so pictures made earlier stay available when nothing
// can be drawn. Currency gets no photo, and neither that null nor a failed render is remembered.
std::shared_ptr<Texture> IconMaker::Photo(const RewardObject& reward) {
    const std::string key = "photo:" + reward.unlockId;
    if (auto it = Kept().find(key); it != Kept().end()) return it->second;
    // Nobody sees a picture without a GPU renderer, so headless runs and tests without one draw none.
    if (!CanDraw()) return nullptr;
    std::shared_ptr<Texture> photo;
    if (reward.rewardType() == RewardType::Track) {
        photo = TrackDisc(TrackColor(reward.unlockId), ICON_SIZE);
    } else if (reward.rewardType() != RewardType::Currency) {
        if ((photo = LoadKept(key))) {
            Kept()[key] = photo;
            return photo;
        }
        // Lives to the end of this block, past the render; its destructor then restores the
        // shaders and removes the object.
        StudioModel model;
        BuildModel(reward, model);
        if (!model.object) {
            Log::Warning("No model stands for '{}'; its icon stays plain.", reward.unlockId);
            // Kept as none, so the screens that show it again do not build and log again.
            Kept()[key] = nullptr;
            return nullptr;
        }
        IconShot shot = PhotoShot();
        if (reward.rewardType() == RewardType::Accessory) shot.frame = AccessoryFrame(model);
        photo = IconRenderer::Render(*model.object, shot);
        if (photo) StoreKept(key, *photo);
    }
    if (photo) Kept()[key] = photo;
    return photo;
}

std::shared_ptr<Texture> IconMaker::For(const RewardObject& reward) {
    const std::string key = "icon:" + reward.unlockId;
    if (auto it = Kept().find(key); it != Kept().end()) return it->second;
    // Just the photo can come from disk. The folder's hash does not cover the rarity colours, so
    // the frame is painted anew in each run and takes the current ones.
    const std::shared_ptr<Texture> photo = Photo(reward);
    if (!photo) return nullptr;
    auto icon = Framed(photo.get(), reward.tier);
    Kept()[key] = icon;
    return Uploaded(icon);
}

// The picture is found by `key` alone, so a later call with the same key does not look at its
// rewards; another set needs another key.
std::shared_ptr<Texture> IconMaker::ForGroup(const std::string& key, std::span<const RewardObject* const> rewards) {
    const std::string kept = "group:" + key;
    if (auto it = Kept().find(kept); it != Kept().end()) return it->second;
    std::vector<std::pair<const RewardObject*, std::shared_ptr<Texture>>> shown;
    RewardTier tier = RewardTier::None;
    for (const RewardObject* reward : rewards) {
        // Stops at three photos and passes over rewards that have none, so the frame takes the
        // highest tier among the items shown, not of the whole group.
        if (!reward || shown.size() == 3) continue;
        if (auto photo = Photo(*reward)) {
            shown.emplace_back(reward, std::move(photo));
            tier = std::max(tier, reward->tier);
        }
    }
    if (shown.empty()) return nullptr;
    auto group = Framed(nullptr, tier);
    const float s = static_cast<float>(ICON_SIZE);
    // Back ones first: the second on the left, the third on the right, the first in front between them.
    const Vec2 places[3] = {{0.5f, 0.46f}, {0.27f, 0.58f}, {0.73f, 0.58f}};
    const float scales[3] = {0.78f, 0.56f, 0.56f};
    // With two photos, index 1 is laid on the left first and index 0 over it. The test comes
    // before the decrement, so the unsigned index reaches 0 in the body without wrapping there.
    for (size_t i = shown.size(); i-- > 0;) {
        const size_t slot = shown.size() == 1 ? 0 : i;
        const Texture& photo = *shown[i].second;
        Overlay(*group, photo, places[slot].x * s, places[slot].y * s, scales[slot] * s / static_cast<float>(photo.width()));
    }
    Kept()[kept] = group;
    return group;
}

// The model is built on each call that can draw, since what it wears is read from the rig and
// belongs to the key. When the picture is found, the destructor of `model` still clears up.
std::shared_ptr<Texture> IconMaker::Dressed(const CharacterRewardObject& character) {
    if (!CanDraw()) return nullptr;
    StudioModel model;
    BuildModel(character, model, true);
    if (!model.object || !model.rig) return nullptr;
    const auto id = [](const RewardObject* item) { return item ? item->unlockId : std::string("-"); };
    const std::string key = "dressed:" + character.unlockId + ":" + id(model.rig->EquippedSkin()) + ":" +
                            id(model.rig->EquippedAccessory());
    if (auto it = Kept().find(key); it != Kept().end()) return it->second;
    std::shared_ptr<Texture> photo = LoadKept(key);
    if (!photo && (photo = IconRenderer::Render(*model.object, PhotoShot()))) StoreKept(key, *photo);
    if (photo) Kept()[key] = photo;
    return photo;
}

// The result refers to a list in the map or to the shared empty one; a list from the map must not
// be used after `Forget`. An empty result is not remembered, so the next call tries again.
const std::vector<std::shared_ptr<Texture>>& IconMaker::Turning(const RewardObject& reward) {
    static const std::vector<std::shared_ptr<Texture>> none;
    auto& kept = KeptTurning();
    if (auto it = kept.find(reward.unlockId); it != kept.end()) return it->second;
    if (!CanDraw()) return none;
    std::vector<std::shared_ptr<Texture>> frames;
    if (reward.rewardType() == RewardType::Track) {
        // A record seen from the front turns without showing it, so it sways and tips instead.
        const std::shared_ptr<Texture> disc = Photo(reward);
        for (int i = 0; disc && i < TURNING_FRAMES; ++i) {
            auto frame = Texture::Create(ICON_SIZE, ICON_SIZE);
            // One full circle over the frames, so the last leads back into the first. Frame 0 sits
            // in the middle at scale 0.95; a quarter round, the disc is 3 % of the icon higher and
            // at 0.9.
            const float phase = 6.2831853f * static_cast<float>(i) / TURNING_FRAMES;
            Overlay(*frame, *disc, ICON_SIZE * 0.5f, ICON_SIZE * (0.5f + 0.03f * std::sin(phase)), 0.9f + 0.05f * std::cos(phase));
            frames.push_back(Uploaded(frame));
        }
    } else if (reward.rewardType() != RewardType::Currency) {
        const auto frameName = [&reward](int i) { return fmt::format("turn:{}:{}", reward.unlockId, i); };
        for (int i = 0; i < TURNING_FRAMES; ++i) {
            std::shared_ptr<Texture> frame = LoadKept(frameName(i));
            if (!frame) break;
            frames.push_back(Uploaded(frame));
        }
        // The set from disk counts just when complete; otherwise it is dropped and drawn whole, so
        // old and new frames are not mixed.
        if (frames.size() == TURNING_FRAMES) return kept[reward.unlockId] = std::move(frames);
        frames.clear();
        StudioModel model;
        BuildModel(reward, model);
        // A turning accessory shows alone, as large as the spotlight allows.
        if (reward.rewardType() == RewardType::Accessory && model.rig && model.rig->model && !model.rig->spawnedAccessories.empty())
            model.rig->model->SetActive(false);
        const std::optional<Bounds> bounds = model.object ? IconRenderer::BoundsOf(*model.object) : std::nullopt;
        if (bounds) {
            // The sphere round a flat box across the upright axis through the pivot holds the model at every angle of its
            // turn, and no more: its radius is that of the cylinder the turning model sweeps.
            const Vec3 pivot = model.object->transform().position();
            // The longest horizontal distance from the pivot to a corner of the box. With the
            // pivot at 0, x from -3 to 1 and z from -4 to 2, the corner (-3, -4) gives 5, and the
            // frame runs from -5 to 5.
            float reach = 0.0f;
            for (const float x : {bounds->min.x, bounds->max.x})
                for (const float z : {bounds->min.z, bounds->max.z})
                    reach = std::max(reach, glm::length(Vec2(x - pivot.x, z - pivot.z)));
            IconShot shot = PhotoShot();
            shot.frame = Bounds{Vec3(pivot.x - reach, bounds->min.y, pivot.z), Vec3(pivot.x + reach, bounds->max.y, pivot.z)};
            shot.fill = 0.95f;
            const Vec3 start = model.object->transform().eulerAngles();
            for (int i = 0; i < TURNING_FRAMES; ++i) {
                // Angles are set from `start` and not added up, so rounding does not build up.
                // Frame 0 is the model's own pose, and the full 360 is left out as it would repeat
                // it.
                model.object->transform().SetEulerAngles(start + Vec3(0, 360.0f * static_cast<float>(i) / TURNING_FRAMES, 0));
                auto frame = IconRenderer::Render(*model.object, shot);
                if (!frame) break;
                StoreKept(frameName(i), *frame);
                frames.push_back(Uploaded(frame));
            }
        }
    }
    if (frames.empty()) return none;
    return kept[reward.unlockId] = std::move(frames);
}

// Clears the memory maps and leaves the disk folder alone, so rendered photos can come back from
// there without a model. Pictures still held by callers live on through their own pointers.
void IconMaker::Forget() {
    Kept().clear();
    KeptTurning().clear();
}

}  // namespace zk
