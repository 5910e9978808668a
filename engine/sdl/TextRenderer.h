#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Handle.h"
#include "engine/sdl/Texture.h"
#include "engine/ui/TextLabel.h"

typedef struct _TTF_Font TTF_Font;

namespace Tovrek::Engine {

class Renderer;

// What a label's texture depends on. The alpha is not part of it: fades change it every frame
// and it is applied when the texture is drawn.
struct TextKey {
  std::string text;
  int pixelSize = 0;
  std::array<std::uint8_t, 3> rgb{255, 255, 255};
  int wrapWidth = 0;  // pixels; 0 = no wrapping
  // The label's box in pixels (0 = unbounded): a line wider than it, or wrapped lines taller than
  // it, are set in a smaller size, down to half the asked one, so the text keeps to its box.
  int boxWidth = 0;
  int boxHeight = 0;
  TextAlignment alignment = TextAlignment::Center;
  bool richText = false;

  bool operator==(const TextKey&) const = default;
};

// Text in the game's font. Each label keeps one texture, made again only when its key changes;
// textures of labels that are gone or have not been drawn for a while are released.
class TextRenderer {
public:
  // Frames a label may go undrawn before its texture is released.
  static constexpr std::uint64_t MaxIdleFrames = 60;
  // The largest texture a text may make, so that an over-long text (a whole file pasted into a
  // label) costs an error in the log instead of gigabytes. A full screen of text at 4K is within.
  static constexpr std::int64_t MaxTextureSide = 8192;
  static constexpr std::int64_t MaxTexturePixels = std::int64_t{4096} * 4096;

  explicit TextRenderer(std::string fontPath);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The label's texture for the key, rasterised when it changed; null for empty text or when the
  // font cannot be opened. `frame` is the draw counter used to find unused textures.
  Texture* Get(Renderer& renderer, const TextLabel& label, const TextKey& key, std::uint64_t frame);
  // Releases the textures of destroyed labels and of labels not drawn since MaxIdleFrames.
  void Sweep(std::uint64_t frame);
  void Clear();

  // A texture of the text alone, not tied to a label (tools, measurements). Null for empty text
  // and for a text whose texture would pass MaxTextureSide or MaxTexturePixels.
  std::unique_ptr<Texture> Rasterize(Renderer& renderer, const TextKey& key);
  // The size in pixels of the texture Rasterize makes for the key, without making it; 0 × 0 for
  // empty text or without the font.
  struct Extent {
    int width = 0;
    int height = 0;
  };
  Extent Measure(const TextKey& key);
  // The pixel size the key's text is set in: its own, or smaller where the box asks for it.
  int FittedPixelSize(const TextKey& key);

  std::size_t CachedLabels() const { return labels.size(); }
  std::size_t RasterizeCount() const { return rasterizeCount; }
  bool FontAvailable();

private:
  struct Entry {
    Handle<TextLabel> label;
    TextKey key;
    std::unique_ptr<Texture> texture;
    std::uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize);

  std::string fontPath;
  bool fontFailed = false;
  std::map<int, TTF_Font*> fonts;
  std::unordered_map<const TextLabel*, Entry> labels;
  std::size_t rasterizeCount = 0;
};

}  // namespace Tovrek::Engine
