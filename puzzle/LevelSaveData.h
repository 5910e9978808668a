#pragma once

#include <optional>
#include <string>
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
// in the tray, "hints_placed": [piece index, …], "play_seconds": number }.
class LevelSaveData {
public:
  // The level file's timestamp when this state was made; a different file throws the state away.
  std::string timestamp;
  // One entry per piece, by piece index: the cell under the piece's anchor, or none in the tray.
  std::vector<std::optional<CellPos>> placedCellPositions;
  // Pieces already hinted, in the order the hints were bought.
  std::vector<int> hintsPlaced;
  // Seconds the level has been on screen so far ("play_seconds"; absent in older saves: 0).
  double playSeconds = 0;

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

  // From now on the fields are the truth and are what Save writes.
  void TakeIntoPlay() { loadedPositionsText.reset(); }

private:
  // Set only when the loaded text could not be read back exactly.
  std::optional<std::string> loadedPositionsText;
};

}  // namespace Tovrek::Tessary
