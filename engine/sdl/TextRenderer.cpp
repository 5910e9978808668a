/*
 * Turns a label's text into a texture and keeps that texture for as long as the label's key stays
 * the same. Text is parsed into coloured spans, cut into tokens, laid out into lines of
 * same-coloured pieces, then drawn piece by piece onto an SDL surface whose pixels go to the
 * renderer. Measuring and drawing share the same size fitting and layout code. Open fonts are
 * shared by all labels, while textures belong to the entry of their label. Get is meant to be
 * called with a rising frame number, which Sweep compares with the last use to find idle entries.
 */
#include "engine/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/RichText.h"
#include "engine/sdl/Renderer.h"

namespace Tovrek::Engine {

namespace {

// Fonts are opened per pixel size; a label animating through sizes would otherwise open hundreds.
constexpr std::size_t MaxOpenFonts = 48;
constexpr int MaxPixelSize = 1024;

// A run of one colour within a line. The x is the offset from the line's own left edge and stays 0
// until PlacePieces has run.
struct Piece {
  std::string text;
  SDL_Color colour{};
  int x = 0;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
};

SDL_Color ToSdl(const Color& colour) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Empty text and a failed measurement both count as width 0, so layout carries on without an error
// path.
int TextWidth(TTF_Font* font, const std::string& text) {
  int width = 0;
  int height = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
    return 0;
  }
  return width;
}

// Words, runs of spaces and line breaks, each with its colour.
struct Token {
  std::string text;
  SDL_Color colour{};
  enum class Kind { Word, Space, Break } kind = Kind::Word;
};

// A token ends where the kind or the colour changes, and each line break is a token of its own: "a
// b\n" in one colour gives the word "a", one run of two spaces, the word "b" and a break. Going
// byte by byte is fine for UTF-8, since no byte of a multi-byte character equals a space or a
// newline.
std::vector<Token> Tokenize(const std::vector<TextSpan>& spans, SDL_Color base) {
  std::vector<Token> tokens;
  for (const TextSpan& span : spans) {
    const SDL_Color colour = span.color ? ToSdl(*span.color) : base;
    for (char c : span.text) {
      const Token::Kind kind = c == '\n' ? Token::Kind::Break : (c == ' ' ? Token::Kind::Space : Token::Kind::Word);
      if (kind == Token::Kind::Break) {
        tokens.push_back({"", colour, kind});
        continue;
      }
      if (!tokens.empty() && tokens.back().kind == kind && SameColour(tokens.back().colour, colour)) {
        tokens.back().text += c;
      } else {
        tokens.push_back({std::string(1, c), colour, kind});
      }
    }
  }
  return tokens;
}

// Neighbours of the same colour are joined into one piece, so the font library kerns and renders
// them as one run.
void AddToLine(Line& line, const Token& token) {
  if (!line.pieces.empty() && SameColour(line.pieces.back().colour, token.colour)) {
    line.pieces.back().text += token.text;
  } else {
    line.pieces.push_back({token.text, token.colour, 0});
  }
}

std::string PlainText(const Line& line) {
  std::string plain;
  for (const Piece& piece : line.pieces) {
    plain += piece.text;
  }
  return plain;
}

// Widths are measured on whole runs of the line rather than summed per word, so kerning across
// words counts and the last glyph of a line is never cut off.
void PlacePieces(TTF_Font* font, Line& line) {
  // Each piece starts where the text before it ends, so the prefix is measured before the piece is
  // added to it; after the loop it holds the whole line.
  std::string before;
  for (Piece& piece : line.pieces) {
    piece.x = TextWidth(font, before);
    before += piece.text;
  }
  line.width = TextWidth(font, before);
}

// Greedy wrapping: a word goes on the current line unless that would make the line wider than
// wrapWidth. A word too wide by itself stays whole on its own line. The spaces at a wrap are
// dropped, but those after an explicit break indent the next word. The result has at least one
// line, even without tokens, and two breaks in a row leave an empty line between them.
std::vector<Line> LayOut(TTF_Font* font, const std::vector<Token>& tokens, int wrapWidth) {
  std::vector<Line> lines(1);
  std::vector<const Token*> pendingSpaces;
  for (const Token& token : tokens) {
    if (token.kind == Token::Kind::Break) {
      lines.emplace_back();
      pendingSpaces.clear();
      continue;
    }
    if (token.kind == Token::Kind::Space) {
      // Spaces are placed only once a word follows them, so no line ends in a space.
      pendingSpaces.push_back(&token);
      continue;
    }
    Line* line = &lines.back();
    if (wrapWidth > 0 && !line->pieces.empty()) {
      std::string candidate = PlainText(*line);
      for (const Token* space : pendingSpaces) {
        candidate += space->text;
      }
      candidate += token.text;
      if (TextWidth(font, candidate) > wrapWidth) {
        lines.emplace_back();
        // Adding a line may move the vector's storage, so the pointer has to be taken again.
        line = &lines.back();
        pendingSpaces.clear();
      }
    }
    for (const Token* space : pendingSpaces) {
      AddToLine(*line, *space);
    }
    pendingSpaces.clear();
    AddToLine(*line, token);
  }
  for (Line& line : lines) {
    PlacePieces(font, line);
  }
  return lines;
}

// In 64 bits: a text of enough lines would overflow an int before the size check saw it.
std::int64_t TextureHeight(TTF_Font* font, std::size_t lineCount) {
  // The first line takes the font's height and each further one a line skip: height 20, skip 24
  // and three lines give 20 + 2 × 24 = 68. The count must be at least 1, which LayOut guarantees,
  // or the unsigned subtraction would wrap.
  const std::int64_t lineSkip = std::max(TTF_FontLineSkip(font), 1);
  return std::max(TTF_FontHeight(font), 1) + lineSkip * static_cast<std::int64_t>(lineCount - 1);
}

std::int64_t TextureWidth(const std::vector<Line>& lines) {
  // Starts at 1 so that a text of nothing but spaces or breaks still gives a valid texture size.
  std::int64_t width = 1;
  for (const Line& line : lines) {
    width = std::max<std::int64_t>(width, line.width);
  }
  return width;
}

// A single line is never made smaller for the height: a box as tall as its text's line is the
// usual label, and the font's line is a little taller than its letters.
bool FitsTheBox(TTF_Font* font, const std::vector<Line>& lines, const TextKey& key) {
  const bool narrowEnough = key.boxWidth <= 0 || TextureWidth(lines) <= key.boxWidth;
  const bool lowEnough = key.boxHeight <= 0 || lines.size() <= 1 || TextureHeight(font, lines.size()) <= key.boxHeight;
  return narrowEnough && lowEnough;
}

int HorizontalSlot(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
      return 0;
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

TextRenderer::TextRenderer(std::string fontPath_) : fontPath(std::move(fontPath_)) {
  if (TTF_Init() != 0) {
    Log::Error(std::string("[TextRenderer] Cannot start the font library: ") + TTF_GetError());
  }
}

TextRenderer::~TextRenderer() {
  labels.clear();
  for (auto& [size, font] : fonts) {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    TTF_CloseFont(font);
  }
  fonts.clear();
  TTF_Quit();
}

bool TextRenderer::FontAvailable() { return Font(16) != nullptr; }

// The fonts stay owned by the map. Opening a new size may close another, so a returned pointer
// must not be kept across a later call; this is why callers settle the fitted size first and fetch
// the font after it.
TTF_Font* TextRenderer::Font(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
  if (auto found = fonts.find(pixelSize); found != fonts.end()) {
    return found->second;
  }
  // After one failed open no further size is tried, which keeps the error from being logged again
  // for each draw; sizes already open are still served above.
  if (fontFailed) {
    return nullptr;
  }
  if (fonts.size() >= MaxOpenFonts) {
    // The map is ordered by size, so the font closed here is the smallest one, not the oldest.
    TTF_CloseFont(fonts.begin()->second);
    fonts.erase(fonts.begin());
  }
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixelSize);
  if (font == nullptr) {
    Log::Error("[TextRenderer] Cannot open the font " + fontPath + ": " + TTF_GetError());
    fontFailed = true;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts[pixelSize] = font;
  return font;
}

// Tries sizes downwards from the asked one and returns the first whose layout fits. From 100 it
// tries 100, 95, 91, 87 and so on while above 50. The smallest size is returned without a test, so
// a text may still exceed its box there.
int TextRenderer::FittedPixelSize(const TextKey& key) {
  const int asked = std::clamp(key.pixelSize, 1, MaxPixelSize);
  if ((key.boxWidth <= 0 && key.boxHeight <= 0) || key.text.empty()) {
    return asked;
  }
  // Tokens do not depend on the font size, so they are made once and only laid out again for each
  // size.
  const std::vector<Token> tokens = Tokenize(ParseRichText(key.text, key.richText), SDL_Color{});
  const int smallest = std::max(1, asked / 2);
  // Steps of about a twentieth: few sizes are tried (each opens a font), and none is much smaller
  // than the box allows.
  for (int size = asked; size > smallest; size -= std::max(1, size / 20)) {
    TTF_Font* font = Font(size);
    if (font == nullptr) {
      return asked;
    }
    if (FitsTheBox(font, LayOut(font, tokens, key.wrapWidth), key)) {
      return size;
    }
  }
  return smallest;
}

TextRenderer::Extent TextRenderer::Measure(const TextKey& key) {
  if (key.text.empty()) {
    return {};
  }
  TTF_Font* font = Font(FittedPixelSize(key));
  if (font == nullptr) {
    return {};
  }
  const std::vector<Line> lines =
      LayOut(font, Tokenize(ParseRichText(key.text, key.richText), SDL_Color{}), key.wrapWidth);
  // Beyond an int the text is refused when drawn; its measure only has to stay that large.
  const auto narrow = [](std::int64_t value) {
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
  };
  return {narrow(TextureWidth(lines)), narrow(TextureHeight(font, lines.size()))};
}

std::unique_ptr<Texture> TextRenderer::Rasterize(Renderer& renderer, const TextKey& key) {
  if (key.text.empty()) {
    return nullptr;
  }
  TTF_Font* font = Font(FittedPixelSize(key));
  if (font == nullptr) {
    return nullptr;
  }
  // Counted before the size check, so a text refused for its size counts too.
  ++rasterizeCount;
  // Opaque on purpose: the label's alpha is applied when the texture is drawn.
  const SDL_Color base{key.rgb[0], key.rgb[1], key.rgb[2], 255};
  const std::vector<Line> lines = LayOut(font, Tokenize(ParseRichText(key.text, key.richText), base), key.wrapWidth);
  const std::int64_t wideWidth = TextureWidth(lines);
  const int lineSkip = std::max(TTF_FontLineSkip(font), 1);
  const std::int64_t wideHeight = TextureHeight(font, lines.size());
  // Both limits matter: 8192 × 2048 is exactly the allowed number of pixels, while 8192 × 4096
  // passes the side limit and is still refused.
  if (wideWidth > MaxTextureSide || wideHeight > MaxTextureSide || wideWidth * wideHeight > MaxTexturePixels) {
    Log::Error("[TextRenderer] A text of " + std::to_string(key.text.size()) + " bytes would need a " +
               std::to_string(wideWidth) + " x " + std::to_string(wideHeight) + " texture, more than the limit of " +
               std::to_string(MaxTextureSide) + " a side and " + std::to_string(MaxTexturePixels) +
               " pixels; it is not drawn");
    return nullptr;
  }
  const int width = static_cast<int>(wideWidth);
  const int height = static_cast<int>(wideHeight);

  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (canvas == nullptr) {
    Log::Error(std::string("[TextRenderer] Cannot make a text surface: ") + SDL_GetError());
    return nullptr;
  }
  // Transparent but in the text's colour, so that filtering at the glyph edges does not darken them.
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, base.r, base.g, base.b, 0));
  const int slot = HorizontalSlot(key.alignment);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // The texture is as wide as its widest line, so this offset is not negative: a line of 50
    // centred in 101 starts at 25.
    const int lineX = slot == 0 ? 0 : (slot == 1 ? (width - line.width) / 2 : width - line.width);
    for (const Piece& piece : line.pieces) {
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), piece.colour);
      if (glyphs == nullptr) {
        // A piece that cannot be rendered is left out and the rest of the text is still drawn.
        continue;
      }
      // Copied, not blended: blending onto a transparent surface would darken the anti-aliased edges.
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      SDL_Rect target{lineX + piece.x, static_cast<int>(i) * lineSkip, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, canvas, &target);
      SDL_FreeSurface(glyphs);
    }
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
  SDL_LockSurface(canvas);
  for (int row = 0; row < height; ++row) {
    // A surface's pitch may exceed the bytes of its pixels, so rows are copied one by one into a
    // tightly packed buffer.
    const auto* source = static_cast<const std::uint8_t*>(canvas->pixels) +
                         static_cast<std::size_t>(row) * static_cast<std::size_t>(canvas->pitch);
    std::copy(source, source + rowBytes,
              pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * rowBytes));
  }
  SDL_UnlockSurface(canvas);
  SDL_FreeSurface(canvas);
  return renderer.CreateTexture(width, height, pixels.data());
}

// The returned texture belongs to the label's entry and lives until the key changes or the entry
// is removed. A null result is stored as well, so a text that failed is not tried again until its
// key changes or its entry is dropped.
Texture* TextRenderer::Get(Renderer& renderer, const TextLabel& label, const TextKey& key, std::uint64_t frame) {
  auto found = labels.find(&label);
  // A label freed and another made at the same address must not inherit its texture.
  if (found != labels.end() && found->second.label.Get() != &label) {
    labels.erase(found);
    found = labels.end();
  }
  if (found != labels.end()) {
    Entry& entry = found->second;
    entry.lastUsed = frame;
    if (entry.key == key) {
      return entry.texture.get();
    }
    entry.key = key;
    entry.texture = Rasterize(renderer, key);
    return entry.texture.get();
  }
  Entry entry;
  entry.label = Handle<TextLabel>(const_cast<TextLabel*>(&label));
  entry.key = key;
  entry.texture = Rasterize(renderer, key);
  entry.lastUsed = frame;
  // Taken before the entry is moved into the map, which leaves the local one without its texture.
  Texture* texture = entry.texture.get();
  labels.emplace(&label, std::move(entry));
  return texture;
}

void TextRenderer::Sweep(std::uint64_t frame) {
  for (auto it = labels.begin(); it != labels.end();) {
    const bool gone = it->second.label.Get() != it->first;
    // Adding to lastUsed avoids an unsigned subtraction that could wrap. With 60 idle frames, a
    // label last drawn in frame 100 is kept through 160 and released at 161.
    const bool idle = frame > it->second.lastUsed + MaxIdleFrames;
    if (gone || idle) {
      it = labels.erase(it);
    } else {
      ++it;
    }
  }
}

void TextRenderer::Clear() { labels.clear(); }

}  // namespace Tovrek::Engine
