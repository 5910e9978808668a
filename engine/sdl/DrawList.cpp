/*
 * Records a frame's drawing as a list of commands and finds which pixels differ from another
 * frame's list. The Add methods fill in a command and pass it to Push, which drops what cannot
 * show and otherwise stores it with its clipped bounds and a hash. DamageSince skips the commands
 * both lists share at their start and end, lets MatchCommon pair up the rest in order, and adds
 * the bounds of the unpaired ones, old and new, to the damage. Reset must come before the Add
 * methods, as bounds are cut to the size it sets.
 */
#include "engine/sdl/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/Texture.h"

namespace Tovrek::Engine {

namespace {

// Rounding onto pixels, filtering and anti-aliased edges never reach further than this beyond
// the exact outline of what is drawn.
constexpr int BoundsMargin = 1;
// Far outside any output: positions are held to this before they become integers.
constexpr float Limit = 1 << 24;

// Mixes values in one after another, so their order counts. Floats go in by their bits: 0.0 and
// -0.0 hash apart though they compare equal, which costs at most a needless redraw.
class Hasher {
public:
  void Add(std::uint64_t value) {
    state ^= value + 0x9e3779b97f4a7c15ull + (state << 6) + (state >> 2);
    state *= 0xff51afd7ed558ccdull;
  }
  void Add(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
  }
  void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
  void Add(const std::array<std::uint8_t, 4>& rgba) {
    std::uint32_t packed = 0;
    std::memcpy(&packed, rgba.data(), sizeof packed);
    Add(static_cast<std::uint64_t>(packed));
  }
  std::uint64_t Value() const { return state; }

private:
  std::uint64_t state = 0x84222325cbf29ce4ull;
};

// Leaves out where the vertices and indices lie in the shared arrays: a command that only shifted
// there, because an earlier one grew, must still hash the same.
void HashCommon(Hasher& hasher, const DrawCommand& command) {
  hasher.Add(static_cast<std::uint64_t>(command.kind));
  hasher.Add(command.rgba);
  hasher.Add(command.textureSerial);
  for (float value : command.destination) {
    hasher.Add(value);
  }
  for (int value : command.source) {
    hasher.Add(value);
  }
  if (command.clip) {
    hasher.Add(command.clip->x0);
    hasher.Add(command.clip->y0);
    hasher.Add(command.clip->x1);
    hasher.Add(command.clip->y1);
  } else {
    hasher.Add(std::uint64_t{0x5bd1e995});
  }
}

// Rounds outwards and then adds the margin: 10.3 to 20.2 becomes 9 to 22. The clamp has to come
// before the cast, because converting a float beyond int's range is undefined.
PixelBox Reach(float x0, float y0, float x1, float y1) {
  auto low = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -Limit, Limit))) - BoundsMargin; };
  auto high = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -Limit, Limit))) + BoundsMargin; };
  return {low(x0), low(y0), high(x1), high(y1)};
}

}  // namespace

void DrawList::Reset(int outputWidth, int outputHeight) {
  width = outputWidth;
  height = outputHeight;
  commands.clear();
  vertices.clear();
  indices.clear();
}

// The reach is where the command could draw; cut to the output and the clip, it becomes the bounds
// that DamageSince later marks. The hash is worked out once here so that Same can turn down
// differing commands without walking their vertices.
void DrawList::Push(DrawCommand command, PixelBox reach) {
  PixelBox bounds = PixelBox::Intersect(reach, {0, 0, width, height});
  if (command.clip) {
    bounds = PixelBox::Intersect(bounds, *command.clip);
  }
  if (bounds.Empty()) {
    // Nothing of it can reach the output; the vertices it added go with it.
    if (command.kind == DrawCommand::Kind::Triangles) {
      // Cutting the tail off works because these vertices and indices were the last appended:
      // AddTriangles calls Push straight after inserting them.
      vertices.resize(command.firstVertex);
      indices.resize(command.firstIndex);
    }
    return;
  }
  command.bounds = bounds;
  Hasher hasher;
  HashCommon(hasher, command);
  for (const DrawVertex& v : Vertices(command)) {
    hasher.Add(v.x);
    hasher.Add(v.y);
    hasher.Add(v.u);
    hasher.Add(v.v);
    hasher.Add(v.rgba);
  }
  for (int index : Indices(command)) {
    hasher.Add(index);
  }
  command.hash = hasher.Value();
  commands.push_back(command);
}

void DrawList::AddClear(std::array<std::uint8_t, 4> rgba) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Clear;
  command.rgba = rgba;
  Push(command, {0, 0, width, height});
}

void DrawList::AddFill(const std::array<float, 4>& destination, std::array<std::uint8_t, 4> rgba,
                       const std::optional<PixelBox>& clip) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Fill;
  command.rgba = rgba;
  command.destination = destination;
  command.clip = clip;
  Push(command,
       Reach(destination[0], destination[1], destination[0] + destination[2], destination[1] + destination[3]));
}

void DrawList::AddCopy(const Texture& texture, const std::array<int, 4>& source,
                       const std::array<float, 4>& destination, std::array<std::uint8_t, 4> tint,
                       const std::optional<PixelBox>& clip) {
  DrawCommand command;
  command.kind = DrawCommand::Kind::Copy;
  command.rgba = tint;
  command.texture = &texture;
  // Same compares this serial and never follows the pointer, so the older frame's texture need not
  // exist any more when two lists are compared.
  command.textureSerial = texture.Serial();
  command.destination = destination;
  command.source = source;
  command.clip = clip;
  Push(command,
       Reach(destination[0], destination[1], destination[0] + destination[2], destination[1] + destination[3]));
}

void DrawList::AddTriangles(const Texture* texture, std::span<const DrawVertex> newVertices,
                            std::span<const int> newIndices, const std::optional<PixelBox>& clip) {
  if (newVertices.empty() || newIndices.empty()) {
    return;
  }
  DrawCommand command;
  command.kind = DrawCommand::Kind::Triangles;
  command.texture = texture;
  command.textureSerial = texture != nullptr ? texture->Serial() : 0;
  command.clip = clip;
  command.firstVertex = static_cast<std::uint32_t>(vertices.size());
  command.vertexCount = static_cast<std::uint32_t>(newVertices.size());
  command.firstIndex = static_cast<std::uint32_t>(indices.size());
  command.indexCount = static_cast<std::uint32_t>(newIndices.size());
  float x0 = newVertices[0].x, y0 = newVertices[0].y, x1 = x0, y1 = y0;
  for (const DrawVertex& v : newVertices) {
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
  }
  vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
  indices.insert(indices.end(), newIndices.begin(), newIndices.end());
  Push(command, Reach(x0, y0, x1, y1));
}

std::span<const DrawVertex> DrawList::Vertices(const DrawCommand& command) const {
  return std::span<const DrawVertex>(vertices).subspan(command.firstVertex, command.vertexCount);
}

std::span<const int> DrawList::Indices(const DrawCommand& command) const {
  return std::span<const int>(indices).subspan(command.firstIndex, command.indexCount);
}

// Equal hashes are not taken as proof: different commands can share one, and a false match would
// leave old pixels on the output. The counts are compared before the contents, so the steps below
// can index both spans by the length of one.
bool DrawList::Same(const DrawCommand& mine, const DrawList& other, const DrawCommand& theirs) const {
  if (mine.hash != theirs.hash || mine.kind != theirs.kind || mine.rgba != theirs.rgba ||
      mine.textureSerial != theirs.textureSerial || mine.destination != theirs.destination ||
      mine.source != theirs.source || mine.clip != theirs.clip || mine.bounds != theirs.bounds ||
      mine.vertexCount != theirs.vertexCount || mine.indexCount != theirs.indexCount) {
    return false;
  }
  const auto a = Vertices(mine);
  const auto b = other.Vertices(theirs);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].u != b[i].u || a[i].v != b[i].v || a[i].rgba != b[i].rgba) {
      return false;
    }
  }
  const auto ia = Indices(mine);
  const auto ib = other.Indices(theirs);
  return std::equal(ia.begin(), ia.end(), ib.begin());
}

// Here x counts through the old run and y through the new one. Old X A against new A Y takes two
// edits, X out and Y in, and matches A. Returns false, with both match lists untouched, when
// MaxEdits edits are not enough; that cap also bounds the copies kept in trace.
bool DrawList::MatchCommon(const DrawList& previous, int oldBegin, int oldEnd, int newBegin, int newEnd,
                           std::vector<bool>& oldMatched, std::vector<bool>& newMatched) const {
  // The shortest edit script between the two runs (insertions and deletions only), found by
  // following the furthest-reaching path of each edit count; the diagonals it slides along are
  // the commands both frames share.
  const int n = oldEnd - oldBegin;
  const int m = newEnd - newBegin;
  const int maxEdits = std::min(n + m, MaxEdits);
  // Diagonals k = x - y run from -maxEdits to maxEdits and each looks at both neighbours, so a
  // spare slot is needed at either end: with maxEdits 2 the offset is 3 and the 7 slots hold k
  // from -3 to 3.
  const int offset = maxEdits + 1;
  std::vector<int> furthest(static_cast<std::size_t>(2 * maxEdits + 3), 0);
  std::vector<std::vector<int>> trace;
  auto same = [&](int x, int y) {
    return Same(commands[static_cast<std::size_t>(newBegin + y)], previous,
                previous.commands[static_cast<std::size_t>(oldBegin + x)]);
  };
  int edits = -1;
  for (int d = 0; d <= maxEdits && edits < 0; ++d) {
    // Copied before round d changes it, so trace[d] holds what the earlier rounds reached, which
    // is what the walk back needs.
    trace.push_back(furthest);
    for (int k = -d; k <= d; k += 2) {
      const std::size_t at = static_cast<std::size_t>(k + offset);
      // Coming from k + 1 keeps x and so inserts a new command; coming from k - 1 raises x by one
      // and so deletes an old one. The neighbour that got further wins, and a tie goes to the
      // deletion.
      int x = (k == -d || (k != d && furthest[at - 1] < furthest[at + 1])) ? furthest[at + 1] : furthest[at - 1] + 1;
      int y = x - k;
      while (x < n && y < m && same(x, y)) {
        ++x;
        ++y;
      }
      furthest[at] = x;
      if (x >= n && y >= m) {
        edits = d;
        break;
      }
    }
  }
  if (edits < 0) {
    return false;
  }
  int x = n;
  int y = m;
  for (int d = edits; d > 0; --d) {
    const std::vector<int>& before = trace[static_cast<std::size_t>(d)];
    const int k = x - y;
    const std::size_t at = static_cast<std::size_t>(k + offset);
    // Has to make the same choice as the forward pass, ties included, or the walk leaves the path
    // that was found.
    const int previousK = (k == -d || (k != d && before[at - 1] < before[at + 1])) ? k + 1 : k - 1;
    const int previousX = before[static_cast<std::size_t>(previousK + offset)];
    const int previousY = previousX - previousK;
    // Steps back over the shared commands that followed the edit; the edit itself stays unmatched.
    while (x > previousX && y > previousY) {
      --x;
      --y;
      oldMatched[static_cast<std::size_t>(oldBegin + x)] = true;
      newMatched[static_cast<std::size_t>(newBegin + y)] = true;
    }
    x = previousX;
    y = previousY;
  }
  while (x > 0 && y > 0) {
    --x;
    --y;
    oldMatched[static_cast<std::size_t>(oldBegin + x)] = true;
    newMatched[static_cast<std::size_t>(newBegin + y)] = true;
  }
  return true;
}

// Only adds to damage, which must already have been Reset to the output's size, since
// AddEverything marks the size held there.
void DrawList::DamageSince(const DrawList& previous, DamageRegion& damage) const {
  if (previous.width != width || previous.height != height) {
    damage.AddEverything();
    return;
  }
  const int oldCount = static_cast<int>(previous.commands.size());
  const int newCount = static_cast<int>(commands.size());
  // Most of a frame is the frame before: skip the shared start and end before comparing the rest.
  int start = 0;
  while (
      start < oldCount && start < newCount &&
      Same(commands[static_cast<std::size_t>(start)], previous, previous.commands[static_cast<std::size_t>(start)])) {
    ++start;
  }
  int oldEnd = oldCount;
  int newEnd = newCount;
  // Stopping at start keeps one command from counting at both ends: old A A against new A shares
  // the first A and leaves the second old one as a change.
  while (oldEnd > start && newEnd > start &&
         Same(commands[static_cast<std::size_t>(newEnd - 1)], previous,
              previous.commands[static_cast<std::size_t>(oldEnd - 1)])) {
    --oldEnd;
    --newEnd;
  }
  if (start == oldEnd && start == newEnd) {
    return;
  }
  // Many commands changed all over the output (a list scrolling, a screen sliding in): comparing
  // them one by one would cost more than it could save, as the damage comes to all of it anyway.
  if ((oldEnd - start) + (newEnd - start) >= ManyChanges) {
    PixelBox reach{width, height, 0, 0};  // grows from nothing
    auto extend = [&reach](const PixelBox& box) {
      reach = {std::min(reach.x0, box.x0), std::min(reach.y0, box.y0), std::max(reach.x1, box.x1),
               std::max(reach.y1, box.y1)};
    };
    for (int i = start; i < oldEnd; ++i) {
      extend(previous.commands[static_cast<std::size_t>(i)].bounds);
    }
    for (int i = start; i < newEnd; ++i) {
      extend(commands[static_cast<std::size_t>(i)].bounds);
    }
    // With a share of 0.6 and an output of 1000 by 500, a reach of 300000 pixels is enough.
    if (static_cast<double>(reach.Area()) >=
        DamageRegion::FullShare * static_cast<double>(width) * static_cast<double>(height)) {
      damage.AddEverything();
      return;
    }
  }
  std::vector<bool> oldMatched(static_cast<std::size_t>(oldCount), false);
  std::vector<bool> newMatched(static_cast<std::size_t>(newCount), false);
  if (!MatchCommon(previous, start, oldEnd, start, newEnd, oldMatched, newMatched)) {
    damage.AddEverything();
    return;
  }
  // Old bounds are marked because what vanished must be drawn over, and new ones below because
  // something appeared; a command that moved adds both places. Two commands that swapped order
  // leave one of them unmatched, so its area is drawn again with the right one on top.
  for (int i = start; i < oldEnd && !damage.IsEverything(); ++i) {
    if (!oldMatched[static_cast<std::size_t>(i)]) {
      damage.Add(previous.commands[static_cast<std::size_t>(i)].bounds);
    }
  }
  for (int i = start; i < newEnd && !damage.IsEverything(); ++i) {
    if (!newMatched[static_cast<std::size_t>(i)]) {
      damage.Add(commands[static_cast<std::size_t>(i)].bounds);
    }
  }
}

}  // namespace Tovrek::Engine
