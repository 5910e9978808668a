#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/DamageRegion.h"

namespace Tovrek::Engine {

class Texture;

// A corner of a recorded triangle, already on the output's pixels (SDL's way up, y down).
struct DrawVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
  std::array<std::uint8_t, 4> rgba{255, 255, 255, 255};
};

// One drawing operation of a frame, as the renderer will issue it, with the clip in force and
// the box of pixels it may change.
struct DrawCommand {
  enum class Kind : std::uint8_t { Clear, Fill, Copy, Triangles };

  Kind kind = Kind::Clear;
  std::array<std::uint8_t, 4> rgba{255, 255, 255, 255};  // clear or fill colour, or the tint of a copy
  const Texture* texture = nullptr;  // may be gone once the frame is over; only `textureSerial` compares
  std::uint64_t textureSerial = 0;
  std::array<float, 4> destination{};  // Fill, Copy: x, y, width, height in output pixels
  std::array<int, 4> source{};         // Copy: the texels shown, x, y, width, height
  std::optional<PixelBox> clip;        // none: the whole output
  std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Triangles
  PixelBox bounds;  // every pixel the command can change, clip included
  std::uint64_t hash = 0;
};

// The draw commands of one frame, in order. Recording a frame and comparing it with the one
// before tells which pixels can differ between them: the boxes of the commands that appeared,
// went, or changed. Commands that draw nothing (clipped away, off the output) are not kept.
class DrawList {
public:
  void Reset(int outputWidth, int outputHeight);
  int OutputWidth() const { return width; }
  int OutputHeight() const { return height; }

  void AddClear(std::array<std::uint8_t, 4> rgba);
  void AddFill(const std::array<float, 4>& destination, std::array<std::uint8_t, 4> rgba,
               const std::optional<PixelBox>& clip);
  void AddCopy(const Texture& texture, const std::array<int, 4>& source, const std::array<float, 4>& destination,
               std::array<std::uint8_t, 4> tint, const std::optional<PixelBox>& clip);
  void AddTriangles(const Texture* texture, std::span<const DrawVertex> vertices, std::span<const int> indices,
                    const std::optional<PixelBox>& clip);

  const std::vector<DrawCommand>& Commands() const { return commands; }
  std::span<const DrawVertex> Vertices(const DrawCommand& command) const;
  std::span<const int> Indices(const DrawCommand& command) const;

  // Adds to `damage` the pixels that may differ between the frame `previous` drew and this one.
  // Commands both frames share, in the same order, are not damage; everything else is, with
  // its old box and its new one. When the frames differ in too many places to be compared
  // cheaply, everything is damage.
  void DamageSince(const DrawList& previous, DamageRegion& damage) const;

private:
  // Changes beyond this many commands are not worth comparing: the frame is drawn again whole.
  static constexpr int MaxEdits = 256;
  // This many commands differing between two frames, spread over most of the output, are
  // damage everywhere without comparing them.
  static constexpr int ManyChanges = 128;

  bool Same(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const;
  void Push(DrawCommand command, PixelBox reach);
  // Which commands of `previous` (from `oldBegin` to `oldEnd`) and of this list (from `newBegin`
  // to `newEnd`) belong to a longest run of commands both share in order; false when the
  // lists differ in more than MaxEdits commands.
  bool MatchCommon(const DrawList& previous, int oldBegin, int oldEnd, int newBegin, int newEnd,
                   std::vector<bool>& oldMatched, std::vector<bool>& newMatched) const;

  int width = 0;
  int height = 0;
  std::vector<DrawCommand> commands;
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
};

}  // namespace Tovrek::Engine
