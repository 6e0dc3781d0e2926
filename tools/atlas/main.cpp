// nightfield_atlas: the build's atlas packer and noise generator (a host tool, run by cmake/art.cmake).
//
//   nightfield_atlas pack --src assets/art --raster <dir of rasterised PNGs> --out <atlas dir>
//   nightfield_atlas noise --size 256 --seed 1 --out <file.png>
//
// pack: every assets/art/<family>/<name>.svg has been rasterised to <raster>/<family>/<name>.png. Each
// sprite is read, its transparent pixels take the colour of their nearest opaque neighbour (so linear
// filtering does not pull dark fringes in), and it is placed on its page with a 2 px extrusion of its own
// edge pixels on every side (tiling sprites extrude their opposite edge instead, so a tiled quad has no
// seam). Pages are packed with MaxRects into the smallest power-of-two size that holds them and written
// as <out>/<page>.png + <out>/<page>.json in the atlas format:
//   {"page","width","height","origin":"top-left","padding":2,
//    "sprites":{"<family>/<name>":{"x","y","w","h","pivotX","pivotY","ppu":100[,"border":[l,b,r,t]]}}}
// x, y is the sprite's top-left pixel in the PNG (rows counted from the top); w, h exclude the extrusion;
// pivots are fractions from the sprite's bottom-left; border is the 9-slice inset in pixels.
// The page, pivot, border and tiling of a sprite come from the optional <family>/meta.json sidecar (the
// rule is written once in cmake/art.cmake). A bad sidecar or a missing raster stops the build with a
// message naming the file. Output is deterministic: families and sprites are visited in name order and
// packing has no other input.
//
// noise: a tiling grey value-noise texture (several octaves, then rank-equalised so every grey level is
// equally common and a dissolve threshold moving from 0 to 1 eats the sprite at an even pace).
#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MaxRects.h"
#include "platform/render/BuiltinShapes.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kPadding = 2;
constexpr int kPpu = 100;
const char* const kPages[] = {"world", "ui"};

struct Failure {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw Failure{std::move(message)}; }

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // row-major from the top, straight alpha
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Image LoadPng(const fs::path& path) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) Fail(fmt::format("{}: cannot read PNG: {}", path.string(), IMG_GetError()));
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) Fail(fmt::format("{}: cannot convert to RGBA: {}", path.string(), SDL_GetError()));
  Image img;
  img.w = rgba->w;
  img.h = rgba->h;
  img.rgba.resize(static_cast<size_t>(img.w) * img.h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < img.h; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * img.w * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(img.w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

void SavePng(const Image& img, const fs::path& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) Fail(fmt::format("{}: cannot create surface: {}", path.string(), SDL_GetError()));
  SDL_LockSurface(s);
  for (int y = 0; y < img.h; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                &img.rgba[static_cast<size_t>(y) * img.w * 4], static_cast<size_t>(img.w) * 4);
  SDL_UnlockSurface(s);
  fs::create_directories(path.parent_path());
  // Write to a side file and rename, so an interrupted build never leaves a half page behind.
  const fs::path tmp = path.string() + ".tmp";
  const int rc = IMG_SavePNG(s, tmp.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) Fail(fmt::format("{}: cannot write PNG: {}", path.string(), IMG_GetError()));
  fs::rename(tmp, path);
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    if (!out) Fail(fmt::format("{}: cannot write", path.string()));
  }
  fs::rename(tmp, path);
}

// Transparent pixels take the colour of an opaque neighbour, ring by ring (alpha stays 0), so that
// bilinear sampling at a sprite's silhouette mixes in its own edge colour instead of black.
void BleedColour(Image& img) {
  const int w = img.w, h = img.h;
  std::vector<uint8_t> known(static_cast<size_t>(w) * h, 0);
  for (int i = 0; i < w * h; ++i) known[i] = img.rgba[static_cast<size_t>(i) * 4 + 3] > 0;
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<uint8_t> next = known;
    bool changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (known[y * w + x]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[ny * w + nx]) continue;
            const uint8_t* p = img.At(nx, ny);
            r += p[0], g += p[1], b += p[2], ++n;
          }
        if (n == 0) continue;
        uint8_t* p = img.At(x, y);
        p[0] = static_cast<uint8_t>(r / n), p[1] = static_cast<uint8_t>(g / n), p[2] = static_cast<uint8_t>(b / n);
        next[y * w + x] = 1;
        changed = true;
      }
    known = std::move(next);
    if (!changed) break;
  }
}

struct SpriteMeta {
  std::string page = "world";
  double pivotX = 0.5, pivotY = 0.5;
  std::optional<std::array<int, 4>> border;
  bool tile = false;
};

struct Sprite {
  std::string key;  // "<family>/<name>"
  SpriteMeta meta;
  Image image;
  atlas::Rect slot;  // placement including the extrusion
  bool clearSurround = false;  // the padding stays transparent but above (the engine's shapes, see Pack)
};

// Reads one meta object (family defaults or a per-sprite entry) over `into`, rejecting unknown keys.
void ReadMetaFields(const Json& j, SpriteMeta& into, const std::string& where, bool familyLevel) {
  if (!j.is_object()) Fail(fmt::format("{}: expected an object", where));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    if (k == "sprites" && familyLevel) continue;
    if (k == "page") {
      if (!v.is_string()) Fail(fmt::format("{}.page: expected \"world\" or \"ui\"", where));
      const std::string p = v.get<std::string>();
      if (p != kPages[0] && p != kPages[1]) Fail(fmt::format("{}.page: expected \"world\" or \"ui\", got \"{}\"", where, p));
      into.page = p;
    } else if (k == "pivot") {
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(fmt::format("{}.pivot: expected [x, y] numbers in 0..1", where));
      const double x = v[0].get<double>(), y = v[1].get<double>();
      if (x < 0 || x > 1 || y < 0 || y > 1) Fail(fmt::format("{}.pivot: expected [x, y] numbers in 0..1", where));
      into.pivotX = x, into.pivotY = y;
    } else if (k == "border") {
      if (!v.is_array() || v.size() != 4) Fail(fmt::format("{}.border: expected [l, b, r, t] pixel counts", where));
      std::array<int, 4> b{};
      for (int i = 0; i < 4; ++i) {
        if (!v[i].is_number_integer() || v[i].get<int>() < 0)
          Fail(fmt::format("{}.border[{}]: expected a non-negative integer", where, i));
        b[i] = v[i].get<int>();
      }
      into.border = b;
    } else if (k == "tile") {
      if (!v.is_boolean()) Fail(fmt::format("{}.tile: expected true or false", where));
      into.tile = v.get<bool>();
    } else {
      Fail(fmt::format("{}: unknown key \"{}\" (expected {})", where, k,
                       familyLevel ? "page, pivot, border, tile, sprites" : "pivot, border, tile"));
    }
  }
}

// Sidecar rule: family defaults, then the longest matching "prefix*" pattern, then an exact name entry.
struct FamilyMeta {
  SpriteMeta defaults;
  std::vector<std::pair<std::string, Json>> entries;  // pattern -> fields, file order
  std::vector<bool> used;
  fs::path file;
};

FamilyMeta LoadFamilyMeta(const fs::path& dir) {
  FamilyMeta fm;
  fm.file = dir / "meta.json";
  if (!fs::exists(fm.file)) return fm;
  std::ifstream in(fm.file);
  const Json j = Json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (j.is_discarded()) Fail(fmt::format("{}: not valid JSON", fm.file.string()));
  ReadMetaFields(j, fm.defaults, fm.file.string(), /*familyLevel=*/true);
  if (j.contains("sprites")) {
    const Json& s = j["sprites"];
    if (!s.is_object()) Fail(fmt::format("{}.sprites: expected an object of name -> fields", fm.file.string()));
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& pat = it.key();
      const auto star = pat.find('*');
      if (star != std::string::npos && star != pat.size() - 1)
        Fail(fmt::format("{}.sprites.{}: '*' may only end a pattern", fm.file.string(), pat));
      if (it.value().contains("page"))
        Fail(fmt::format("{}.sprites.{}: the page is chosen per family", fm.file.string(), pat));
      fm.entries.emplace_back(pat, it.value());
    }
  }
  fm.used.assign(fm.entries.size(), false);
  return fm;
}

SpriteMeta MetaFor(FamilyMeta& fm, const std::string& name) {
  SpriteMeta m = fm.defaults;
  int bestPattern = -1;
  size_t bestLen = 0;
  int exact = -1;
  for (size_t i = 0; i < fm.entries.size(); ++i) {
    const std::string& pat = fm.entries[i].first;
    if (pat == name) exact = static_cast<int>(i);
    else if (!pat.empty() && pat.back() == '*') {
      const std::string prefix = pat.substr(0, pat.size() - 1);
      if (name.compare(0, prefix.size(), prefix) == 0 && (bestPattern < 0 || prefix.size() > bestLen))
        bestPattern = static_cast<int>(i), bestLen = prefix.size();
    }
  }
  for (int i : {bestPattern, exact}) {
    if (i < 0) continue;
    fm.used[i] = true;
    ReadMetaFields(fm.entries[i].second, m, fmt::format("{}.sprites.{}", fm.file.string(), fm.entries[i].first),
                   /*familyLevel=*/false);
  }
  return m;
}

// Copies the sprite into the page with kPadding pixels of extrusion on each side.
void Blit(Image& page, const Sprite& s) {
  const int ox = s.slot.x + kPadding, oy = s.slot.y + kPadding;
  const int w = s.image.w, h = s.image.h;
  for (int y = -kPadding; y < h + kPadding; ++y)
    for (int x = -kPadding; x < w + kPadding; ++x) {
      int sx, sy;
      if (s.meta.tile) {
        sx = (x % w + w) % w;
        sy = (y % h + h) % h;
      } else {
        if (s.clearSurround && (x < 0 || y >= h || x >= w)) continue;  // the page starts transparent
        sx = std::clamp(x, 0, w - 1);
        sy = std::clamp(y, 0, h - 1);
      }
      std::memcpy(page.At(ox + x, oy + y), s.image.At(sx, sy), 4);
    }
}

struct PageSize {
  int w, h;
};

std::optional<std::vector<atlas::Rect>> TryPack(const std::vector<Sprite*>& order, PageSize size) {
  atlas::MaxRectsBin bin(size.w, size.h);
  std::vector<atlas::Rect> out;
  for (const Sprite* s : order) {
    auto r = bin.Insert(s->image.w + 2 * kPadding, s->image.h + 2 * kPadding);
    if (!r) return std::nullopt;
    out.push_back(*r);
  }
  return out;
}

Json PageJson(const std::string& page, PageSize size, const std::vector<Sprite*>& byKey) {
  Json j;
  j["page"] = page;
  j["width"] = size.w;
  j["height"] = size.h;
  j["origin"] = "top-left";
  j["padding"] = kPadding;
  Json sprites = Json::object();
  for (const Sprite* s : byKey) {
    Json e;
    e["x"] = s->slot.x + kPadding;
    e["y"] = s->slot.y + kPadding;
    e["w"] = s->image.w;
    e["h"] = s->image.h;
    e["pivotX"] = s->meta.pivotX;
    e["pivotY"] = s->meta.pivotY;
    e["ppu"] = kPpu;
    if (s->meta.border) e["border"] = *s->meta.border;
    if (s->meta.tile) e["tile"] = true;
    sprites[s->key] = std::move(e);
  }
  j["sprites"] = std::move(sprites);
  return j;
}

void PackPage(const std::string& page, std::vector<Sprite*> sprites, const std::vector<Sprite*>& builtins,
              const fs::path& outDir) {
  // Big sprites first (they constrain the layout most); the key breaks ties so the order is total.
  std::vector<Sprite*> order = sprites;
  std::sort(order.begin(), order.end(), [](const Sprite* a, const Sprite* b) {
    if (a->image.h != b->image.h) return a->image.h > b->image.h;
    if (a->image.w != b->image.w) return a->image.w > b->image.w;
    return a->key < b->key;
  });
  // The engine's shapes go in last, into what the art left free: the art's places do not depend on them.
  order.insert(order.end(), builtins.begin(), builtins.end());
  sprites.insert(sprites.end(), builtins.begin(), builtins.end());
  static const PageSize kSizes[] = {{256, 256},   {512, 256},   {512, 512},   {1024, 512},  {1024, 1024},
                                    {2048, 1024}, {2048, 2048}, {4096, 2048}, {4096, 4096}};
  std::optional<PageSize> chosen;
  for (PageSize size : kSizes) {
    if (auto placed = TryPack(order, size)) {
      for (size_t i = 0; i < order.size(); ++i) order[i]->slot = (*placed)[i];
      chosen = size;
      break;
    }
  }
  if (!chosen) Fail(fmt::format("page \"{}\": its sprites do not fit on a 4096x4096 page", page));

  Image img;
  img.w = chosen->w;
  img.h = chosen->h;
  img.rgba.assign(static_cast<size_t>(img.w) * img.h * 4, 0);
  for (const Sprite* s : order) Blit(img, *s);
  SavePng(img, outDir / (page + ".png"));
  WriteText(outDir / (page + ".json"), PageJson(page, *chosen, sprites).dump(1, '\t') + "\n");
  fmt::print("atlas: {} {}x{} with {} sprites\n", page, chosen->w, chosen->h, sprites.size());
}

std::vector<fs::path> SortedEntries(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

int Pack(const fs::path& src, const fs::path& raster, const fs::path& out) {
  if (!fs::is_directory(src)) Fail(fmt::format("{}: not a folder", src.string()));
  std::vector<Sprite> sprites;
  for (const fs::path& famDir : SortedEntries(src)) {
    if (!fs::is_directory(famDir)) continue;  // files beside the families (the palette) are reference sheets
    const std::string family = famDir.filename().string();
    FamilyMeta fm = LoadFamilyMeta(famDir);
    for (const fs::path& file : SortedEntries(famDir)) {
      if (fs::is_directory(file))
        Fail(fmt::format("{}: sprites live directly in assets/art/<family>/, not in sub-folders", file.string()));
      if (file.extension() != ".svg") continue;
      const std::string name = file.stem().string();
      Sprite s;
      s.key = family + "/" + name;
      s.meta = MetaFor(fm, name);
      const fs::path png = raster / family / (name + ".png");
      s.image = LoadPng(png);
      if (s.image.w == 0 || s.image.h == 0) Fail(fmt::format("{}: empty image", png.string()));
      if (s.meta.border) {
        const auto& b = *s.meta.border;
        if (b[0] + b[2] >= s.image.w || b[1] + b[3] >= s.image.h)
          Fail(fmt::format("{}: border [{}, {}, {}, {}] leaves no centre in a {}x{} sprite", fm.file.string(), b[0],
                           b[1], b[2], b[3], s.image.w, s.image.h));
      }
      if (!s.meta.tile) BleedColour(s.image);
      sprites.push_back(std::move(s));
    }
    for (size_t i = 0; i < fm.entries.size(); ++i)
      if (!fm.used[i])
        Fail(fmt::format("{}.sprites.{}: matches no SVG in {}", fm.file.string(), fm.entries[i].first, famDir.string()));
    // A family-wide page only: sprites of one family never straddle two pages.
  }
  // The engine's built-in white square and soft dot, the same pixels as its dynamic atlas's, go on the
  // world page: the field's particles and trails draw with them, and batch with its sprites only there.
  std::vector<Sprite> builtins(2);
  builtins[0].key = "engine/white";
  builtins[0].image = {engine::shapes::kWhiteSize, engine::shapes::kWhiteSize, engine::shapes::WhitePixels()};
  builtins[1].key = "engine/dot";
  builtins[1].image = {engine::shapes::kDotSize, engine::shapes::kDotSize, engine::shapes::SoftDotPixels()};
  // Set as the dynamic atlas sets them, so that a filtered rim reads the same texels there: transparent
  // black around, except above, where the dynamic page's edge repeats the top row.
  for (Sprite& b : builtins) b.clearSurround = true;
  for (const Sprite& b : sprites)
    if (b.key.starts_with("engine/")) Fail(fmt::format("{}: the family \"engine\" is the engine's own", b.key));
  for (const char* page : kPages) {
    std::vector<Sprite*> onPage, onPageBuiltins;
    for (Sprite& s : sprites)
      if (s.meta.page == page) onPage.push_back(&s);
    if (std::string_view(page) == "world")
      for (Sprite& b : builtins) onPageBuiltins.push_back(&b);
    PackPage(page, onPage, onPageBuiltins, out);
  }
  return 0;
}

// ---- noise

uint32_t Hash(uint32_t x, uint32_t y, uint32_t octave, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ octave * 0xcb1ab31fu ^ seed * 0x165667b1u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

double Lattice(int x, int y, int period, int octave, uint32_t seed) {
  const int wx = ((x % period) + period) % period, wy = ((y % period) + period) % period;
  return static_cast<double>(Hash(static_cast<uint32_t>(wx), static_cast<uint32_t>(wy), static_cast<uint32_t>(octave), seed)) /
         4294967295.0;
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

int Noise(int size, uint32_t seed, const fs::path& out) {
  if (size < 16 || size > 4096 || (size & (size - 1)) != 0) Fail("noise: --size must be a power of two in 16..4096");
  std::vector<double> v(static_cast<size_t>(size) * size, 0.0);
  // Octaves with lattice periods that divide the size, so the texture wraps in both directions.
  const int periods[] = {4, 8, 16, 32};
  double amp = 1.0;
  for (int o = 0; o < 4; ++o, amp *= 0.5) {
    const int period = periods[o];
    const double cell = static_cast<double>(size) / period;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const double fx = x / cell, fy = y / cell;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
        const double a = Lattice(ix, iy, period, o, seed), b = Lattice(ix + 1, iy, period, o, seed);
        const double c = Lattice(ix, iy + 1, period, o, seed), d = Lattice(ix + 1, iy + 1, period, o, seed);
        v[static_cast<size_t>(y) * size + x] += amp * ((a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty);
      }
  }
  std::vector<int> idx(v.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  std::sort(idx.begin(), idx.end(), [&](int a, int b) { return v[a] != v[b] ? v[a] < v[b] : a < b; });
  Image img;
  img.w = img.h = size;
  img.rgba.resize(v.size() * 4);
  for (size_t rank = 0; rank < idx.size(); ++rank) {
    const uint8_t g = static_cast<uint8_t>((rank * 256) / idx.size());
    uint8_t* p = &img.rgba[static_cast<size_t>(idx[rank]) * 4];
    p[0] = p[1] = p[2] = g;
    p[3] = 255;
  }
  SavePng(img, out);
  return 0;
}

std::map<std::string, std::string> ParseFlags(int argc, char** argv, int from) {
  std::map<std::string, std::string> flags;
  for (int i = from; i < argc; i += 2) {
    const std::string k = argv[i];
    if (k.rfind("--", 0) != 0 || i + 1 >= argc) Fail(fmt::format("expected --flag value, got \"{}\"", k));
    flags[k.substr(2)] = argv[i + 1];
  }
  return flags;
}

std::string Need(const std::map<std::string, std::string>& f, const std::string& k) {
  auto it = f.find(k);
  if (it == f.end()) Fail(fmt::format("missing --{}", k));
  return it->second;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 2) Fail("usage: nightfield_atlas pack --src DIR --raster DIR --out DIR | noise --size N --seed S --out FILE");
    if (IMG_Init(IMG_INIT_PNG) == 0) Fail(fmt::format("SDL_image without PNG support: {}", IMG_GetError()));
    const std::string cmd = argv[1];
    const auto flags = ParseFlags(argc, argv, 2);
    int rc = 0;
    if (cmd == "pack") rc = Pack(Need(flags, "src"), Need(flags, "raster"), Need(flags, "out"));
    else if (cmd == "noise") {
      const std::string size = Need(flags, "size"), seed = Need(flags, "seed");
      rc = Noise(std::stoi(size), static_cast<uint32_t>(std::stoul(seed)), Need(flags, "out"));
    } else Fail(fmt::format("unknown command \"{}\"", cmd));
    IMG_Quit();
    return rc;
  } catch (const Failure& f) {
    fmt::print(stderr, "nightfield_atlas: {}\n", f.message);
    return 1;
  } catch (const std::exception& e) {
    fmt::print(stderr, "nightfield_atlas: {}\n", e.what());
    return 1;
  }
}
