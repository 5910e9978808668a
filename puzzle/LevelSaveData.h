#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"
#include "puzzle/CellPos.h"
#include "puzzle/LevelData.h"
#include "services/SaveValue.h"

namespace Tovrek::Tessary {

// The unfinished state of one level: where each piece lies and which pieces were hinted. Kept in
// the save file while the level is unfinished, so the player finds the board as they left it.
//
// Saved form: { "timestamp": text, "placed_cell_positions": "x,y,x,y,…" with "-1,-1" for a piece
// in the tray, "hints_placed": [piece index, …], "play_seconds": number, "undo_steps":
// "piece,fromX,fromY,toX,toY,…" } (the steps only once the player has made one, oldest first,
// "-1,-1" for the tray).
class LevelSaveData {
public:
  // One move the player can take back: the piece went from `from` to `to` (none is the tray).
  struct UndoStep {
    int piece = -1;
    std::optional<CellPos> from;
    std::optional<CellPos> to;

    bool operator==(const UndoStep&) const = default;
  };
  // The oldest steps go once there are more than this, so that a long session (or a damaged file)
  // cannot grow the save file without end.
  static constexpr std::size_t MaxUndoSteps = 1000;

  // The level file's timestamp when this state was made; a different file throws the state away.
  std::string timestamp;
  // One entry per piece, by piece index: the cell under the piece's anchor, or none in the tray.
  std::vector<std::optional<CellPos>> placedCellPositions;
  // Pieces already hinted, in the order the hints were bought.
  std::vector<int> hintsPlaced;
  // Seconds the level has been on screen so far ("play_seconds"; absent in older saves: 0).
  double playSeconds = 0;
  // The player's moves in this level since it was last started afresh or reset, oldest first.
  std::vector<UndoStep> undoSteps;

  LevelSaveData() = default;
  // A fresh state: every piece in the tray, no hints.
  explicit LevelSaveData(LevelData& level);
  // A state read back from the save file.
  explicit LevelSaveData(const Engine::JsonNode& node);

  SaveMap Save() const;
  // Appends what the node holds. Damaged parts of the position text (an odd part out, a part that
  // is not a number) are skipped with a warning; the text itself is kept as it was read and
  // written back unchanged until the state is played again (TakeIntoPlay), so a state that this
  // build cannot use is not destroyed by merely loading and saving it.
  void LoadSave(const Engine::JsonNode& node);

  // The position text as the file holds it: every entry "x,y" or "-1,-1", joined by ",".
  static std::string PositionsText(const std::vector<std::optional<CellPos>>& positions);
  static std::string UndoStepsText(const std::vector<UndoStep>& steps);
  // Every step, or none at all when any part is damaged: a history with a hole in it would take
  // the board back to places the player never saw.
  static std::vector<UndoStep> ParseUndoSteps(std::string_view text);

  // From now on the fields are the truth and are what Save writes.
  void TakeIntoPlay() { loadedPositionsText.reset(); }

private:
  // Set only when the loaded text could not be read back exactly.
  std::optional<std::string> loadedPositionsText;
};

}  // namespace Tovrek::Tessary
