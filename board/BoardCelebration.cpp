/*
 * Runs a timed effect over the tiles of a finished board and a burst of confetti. Play records
 * each tile's scale and colour with a delay that grows with its distance from the origin, then
 * launches the confetti. Update advances the elapsed time, and Apply works out everything shown
 * from that time and the recorded values, so skipped frames leave no drift. Stop writes the
 * recorded values back, which is why it has to run before anything else changes those tiles.
 */
#include "board/BoardCelebration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/GameArea.h"
#include "engine/Time.h"

namespace Tovrek::Tessary {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vec2;

namespace {

// The confetti's colours when the board has none authored.
constexpr Color FallbackConfetti{1.0f, 0.8f, 0.25f, 1};

}  // namespace

void BoardCelebration::Play(const GameArea& board) {
  // Comes before the tiles are recorded: in mid-swell, an enlarged scale and a brightened colour
  // would be saved as the originals. It also ends a running celebration when reduced motion has
  // since been switched on.
  Stop();
  if (reducedMotion) {
    return;
  }
  const auto& pieces = board.ShapeObjects();
  // From the piece that finished the level: the wave spreads from where the player's eye is.
  Vec2 origin{};
  const int last = board.Drag().LastReleasedPiece();
  int originTiles = 0;
  if (last >= 0 && static_cast<std::size_t>(last) < pieces.size()) {
    for (const auto& tile : pieces[static_cast<std::size_t>(last)]->tiles) {
      if (tile) {
        origin += tile->Node().WorldPosition();
        ++originTiles;
      }
    }
  }
  const SceneObject* grid = board.Authored().gridContainer.Get();
  // The origin is the mean of the tile positions: tiles at x 100 and 140 give 120. Without such
  // tiles the grid's position serves, and without a grid the zero point.
  if (originTiles > 0) {
    origin = origin * (1.0f / static_cast<float>(originTiles));
  } else if (grid != nullptr) {
    origin = grid->Node().WorldPosition();
  }
  // Size times lossy scale gives the width in world units, the same as the distances it divides
  // below.
  const float width = grid != nullptr ? grid->Node().Size().x * grid->Node().LossyScale().x : 1.0f;
  float latest = 0;
  for (const auto& piece : pieces) {
    for (const auto& tile : piece->tiles) {
      if (!tile || !tile->tileBkg) {
        continue;
      }
      // A tile half a grid width away starts after 0.5 * 0.45 = 0.225 s. On a tall board the delay
      // can exceed WaveCrossing.
      const float delay = width > 0 ? Vec2::Distance(tile->Node().WorldPosition(), origin) / width * WaveCrossing : 0;
      latest = std::max(latest, delay);
      tiles.push_back({tile->Owner(), tile->tileBkg, tile->Node().localScale, tile->tileBkg->color, delay});
    }
  }
  StartConfetti(board, origin);
  // With a latest delay of 0.45 the tiles end at 0.85 s and the confetti's 0.9 s decides; with
  // 0.54 the tiles decide, at 0.94 s.
  duration = std::max(latest + TilePulseDuration, ParticleLife);
  elapsed = 0;
  // No flight time is negative, so the Apply below is sure to place the confetti at its start.
  confettiShownAt = -1;
  playing = true;
  Apply();
}

// The particles are created once and reused by later celebrations, inactive in between. Size
// alternates every two and shape every three, which mixes four looks.
void BoardCelebration::EnsureParticles() {
  if (!particles.empty()) {
    return;
  }
  for (int i = 0; i < ParticleCount; ++i) {
    SceneObject* object = SceneObject::Create("confetti", Owner());
    Engine::UINode& node = object->Node();
    node.anchorMin = {0.5f, 0.5f};
    node.anchorMax = {0.5f, 0.5f};
    node.pivot = {0.5f, 0.5f};
    node.sizeDelta = {ParticleSize, ParticleSize * (i % 2 == 0 ? 1.0f : 0.55f)};
    auto* image = object->AddComponent<Engine::Image>();
    image->sprite.shape = i % 3 == 0 ? Engine::SpriteShape::Circle : Engine::SpriteShape::RoundedRectangle;
    image->sprite.cornerRadius = 4;
    image->raycastTarget = false;
    object->SetActive(false);
    particles.push_back({object, image, {}, {}, 0});
  }
}

void BoardCelebration::StartConfetti(const GameArea& board, Vec2 originWorld) {
  EnsureParticles();
  // Apply sets local positions on children of this object, so the world origin is converted first.
  const Vec2 start = Node().InverseTransformPoint(originWorld);
  const std::vector<Color>& colours = board.Authored().shapeColors;
  // A fixed sequence, so that every run (and every headless screenshot) throws the same burst.
  seed = 1;
  const auto next = [this] {
    // Unsigned arithmetic wraps by definition. The upper 24 bits divided by 2^24 fit a float
    // exactly, so the result is at least 0 and never rounds up to 1.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (std::size_t i = 0; i < particles.size(); ++i) {
    Particle& particle = particles[i];
    SceneObject* object = particle.object.Get();
    if (object == nullptr) {
      continue;
    }
    // Spread round the whole circle, upwards a little more, so that gravity brings them back
    // through the middle of the board.
    const float angle =
        (static_cast<float>(i) + next()) / static_cast<float>(particles.size()) * 2 * std::numbers::pi_v<float>;
    // Between 585 and 1300; the velocity below then gets a further 455 upwards.
    const float speed = ParticleSpeed * (0.45f + 0.55f * next());
    particle.start = start;
    particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed + 0.35f * ParticleSpeed};
    particle.spin = (next() - 0.5f) * 900;
    if (Engine::Image* image = particle.image.Get()) {
      image->color = colours.empty() ? FallbackConfetti : colours[i % colours.size()];
    }
    object->SetActive(true);
  }
}

void BoardCelebration::Stop() {
  for (const WaveTile& tile : tiles) {
    if (SceneObject* object = tile.object.Get()) {
      object->Node().localScale = tile.scale;
    }
    if (Engine::Image* image = tile.image.Get()) {
      image->color = tile.color;
    }
  }
  // Emptied so that a second Stop cannot write old values over tiles set up since.
  tiles.clear();
  for (const Particle& particle : particles) {
    if (SceneObject* object = particle.object.Get()) {
      object->SetActive(false);
    }
  }
  playing = false;
  elapsed = 0;
}

void BoardCelebration::Update() {
  if (!playing) {
    return;
  }
  elapsed += Engine::Time::DeltaTime();
  if (elapsed >= duration) {
    Stop();
    return;
  }
  Apply();
}

void BoardCelebration::Apply() {
  const Color white{1, 1, 1, 1};
  for (WaveTile& tile : tiles) {
    SceneObject* object = tile.object.Get();
    Engine::Image* image = tile.image.Get();
    if (object == nullptr || image == nullptr) {
      continue;
    }
    const float u = (elapsed - tile.delay) / TilePulseDuration;
    const float swell = u > 0 && u < 1 ? std::sin(std::numbers::pi_v<float> * u) : 0.0f;
    // With two steps, swell 0.25 rounds to step 1 and 0.75 to step 2. A tile therefore changes at
    // about u = 0.08, 0.27, 0.73 and 0.92.
    const int step = static_cast<int>(std::lround(swell * TileSteps));
    if (step == tile.step) {
      continue;  // unchanged: nothing of it is drawn again
    }
    tile.step = step;
    const float shown = static_cast<float>(step) / TileSteps;
    // Scaled from the recorded size, not the current one: step 1 gives 1.08 times, step 2 gives
    // 1.16.
    object->Node().localScale = tile.scale * (1 + TileSwell * shown);
    image->color = Color::Lerp(tile.color, white.WithAlpha(tile.color.a), TileBrighten * shown);
  }
  // The confetti's time, in steps of ParticleStepSeconds.
  const float t = std::floor(elapsed / ParticleStepSeconds) * ParticleStepSeconds;
  if (t == confettiShownAt) {
    return;
  }
  confettiShownAt = t;
  const bool flying = t < ParticleLife;
  // The fade is slow at first: alpha is about 0.89 at 0.3 s and 0.56 at 0.6 s.
  const float fade = flying ? 1 - (t / ParticleLife) * (t / ParticleLife) : 0.0f;
  for (const Particle& particle : particles) {
    SceneObject* object = particle.object.Get();
    if (object == nullptr) {
      continue;
    }
    // Reached when late tiles keep the celebration going beyond the confetti's life.
    if (!flying) {
      object->SetActive(false);
      continue;
    }
    Engine::UINode& node = object->Node();
    node.SetLocalPosition(particle.start + particle.velocity * t + Vec2{0, -0.5f * ParticleGravity * t * t});
    node.rotationZ = particle.spin * t;
    if (Engine::Image* image = particle.image.Get()) {
      image->color.a = fade;
    }
  }
}

}  // namespace Tovrek::Tessary
