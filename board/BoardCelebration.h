#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

namespace Tovrek::Tessary {

class GameArea;

// The board's moment when the last piece lands: a wave of light runs over the pieces' tiles from
// that piece outwards (each tile swells and brightens, later the farther it lies), and a burst
// of confetti leaves it. It only draws; the level is already completed and saved, and the popup
// follows after PauseSeconds. With reduced motion there is neither wave nor confetti, and the
// pause is short.
//
// It lives on the board's object. The tiles it touches belong to the board's pools, so Stop puts
// every one back exactly as it was before the board is set up again.
class BoardCelebration : public Engine::ComponentOf<BoardCelebration> {
public:
  // One tile's swell, up and back.
  static constexpr float TilePulseDuration = 0.4f;
  // Seconds the wave takes to cross the grid's width.
  static constexpr float WaveCrossing = 0.45f;
  static constexpr float TileSwell = 0.16f;     // of the tile's size at the top of its swell
  static constexpr float TileBrighten = 0.55f;  // towards white at the top of its swell
  // A tile's swell moves in this many steps up and as many down: each step redraws the tile and
  // its neighbours once, where a smooth swell would redraw the whole board every frame.
  static constexpr int TileSteps = 2;
  static constexpr int ParticleCount = 12;
  static constexpr float ParticleLife = 0.9f;
  static constexpr float ParticleSize = 26;
  static constexpr float ParticleSpeed = 1300;  // reference units a second, at most
  static constexpr float ParticleGravity = 1500;
  // The confetti moves at this rate, not every frame: each move redraws where every piece was
  // and is, and half as many moves still read as flight.
  static constexpr float ParticleStepSeconds = 1.0f / 30;
  static constexpr float Pause = 0.6f;
  static constexpr float ReducedMotionPause = 0.15f;

  void SetReducedMotion(bool reduced) { reducedMotion = reduced; }
  bool IsReducedMotion() const { return reducedMotion; }
  // Seconds from the last piece landing to the level complete popup.
  float PauseSeconds() const { return reducedMotion ? ReducedMotionPause : Pause; }

  // Celebrates the board as it stands, from the last piece released (or the grid's middle).
  void Play(const GameArea& board);
  // Ends the celebration at once, every tile back as it was and the confetti hidden.
  void Stop();
  bool IsPlaying() const { return playing; }
  // Seconds since Play, while it plays.
  float Elapsed() const { return elapsed; }
  // Seconds from Play until the last tile and the last piece of confetti are done.
  float Duration() const { return duration; }

  void Update() override;

private:
  struct WaveTile {
    Engine::Handle<Engine::SceneObject> object;
    Engine::Handle<Engine::Image> image;
    Engine::Vec2 scale;
    Engine::Color color;
    float delay = 0;
    int step = 0;  // the step of its swell now shown
  };
  struct Particle {
    Engine::Handle<Engine::SceneObject> object;
    Engine::Handle<Engine::Image> image;
    Engine::Vec2 start;
    Engine::Vec2 velocity;
    float spin = 0;
  };

  void StartConfetti(const GameArea& board, Engine::Vec2 originWorld);
  void EnsureParticles();
  void Apply();

  bool reducedMotion = false;
  bool playing = false;
  float elapsed = 0;
  float duration = 0;
  float confettiShownAt = -1;  // the flight time the confetti was last drawn at
  std::vector<WaveTile> tiles;
  std::vector<Particle> particles;
  unsigned seed = 1;
};

}  // namespace Tovrek::Tessary
