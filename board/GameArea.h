#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardKeyboard.h"
#include "board/BoardLinks.h"
#include "board/BoardOccupancy.h"
#include "board/BoardPieces.h"
#include "board/ObjectPool.h"
#include "board/PieceDrag.h"
#include "board/PiecePalette.h"
#include "board/Tile.h"
#include "board/TrayPager.h"
#include "engine/Component.h"
#include "engine/EasingCurve.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/PointerHandlers.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSaveData.h"

namespace Tovrek::Tessary {

// The board: the level's grid in a square region at the top, and below it a tray with one slot
// per piece. Every cell and every piece tile comes from a pool, so setting up the next level
// reuses the tiles of the last one.
//
// Positions of cells and tiles are in the grid container's local space (origin at its centre,
// y upwards); rows grow downwards, so row y sits at a negative y.
//
// The player moves one piece at a time with one finger (see PieceDrag): the board takes the
// pointer events of its whole rectangle (grid and tray).
class GameArea : public Engine::ComponentOf<GameArea>,
                 public Engine::IPointerDownHandler,
                 public Engine::IDragHandler,
                 public Engine::IPointerUpHandler {
public:
  using GridTile = BoardCell;
  using ShapeObject = BoardPiece;

  // The templates of one geometry and the pools made from them.
  class TilePrefabs {
  public:
    Engine::Handle<Engine::SceneObject> tilePrefab;  // a piece tile; carries a Tile
    Engine::Handle<Engine::SceneObject> emptyGridTilePrefab;
    Engine::Handle<Engine::SceneObject> blockGridTilePrefab;
    Engine::Handle<Engine::SceneObject> borderGridTilePrefab;

    std::shared_ptr<ObjectPool> TilePool;
    std::shared_ptr<ObjectPool> BorderGridTilePool;
    std::shared_ptr<ObjectPool> BlockGridTilePool;
    std::shared_ptr<ObjectPool> EmptyGridTilePool;
  };

  // What the scene's author gives the board before it starts.
  struct Settings {
    TilePrefabs squareTilePrefabs;
    TilePrefabs triangleTilePrefabs;
    TilePrefabs triangleFlippedTilePrefabs;
    TilePrefabs hexagonVerticalTilePrefabs;
    TilePrefabs hexagonHorizontalTilePrefabs;
    Engine::Handle<Engine::SceneObject> gridContainer;
    Engine::Handle<Engine::GridLayout> shapesContainer;
    float spaceBetweenContainers = 30;
    int maxCellSize = 0;
    int shapesInRow = 4;
    float shapePlacementAlpha = 0.5f;
    std::vector<Engine::Color> shapeColors;
    float hintMinAlpha = 0.5f;
    float hintMaxAlpha = 0.5f;
    Engine::EasingCurve hintAnimCurve = Engine::EasingCurve::EaseInOut();
    float hintAnimDuration = 1;
    // Seconds a released piece takes to glide from the finger into its cell or back into its
    // slot, so that it never jumps; 0 snaps it there at once. Its cells are taken or freed at once.
    float settleDuration = 0.12f;
  };

  // The grid's layers, made by the board, in drawing order.
  struct Layers {
    Engine::Handle<Engine::SceneObject> border;
    Engine::Handle<Engine::SceneObject> emptyTiles;
    Engine::Handle<Engine::SceneObject> placedShapes;  // the pieces on the grid, and block cells
    Engine::Handle<Engine::SceneObject> placedHints;   // hints and the drop preview
  };

  Engine::UINode& RectT() const { return Node(); }

  Settings& Authored() { return settings; }
  const Settings& Authored() const { return settings; }
  // Where the board reports the player's moves and its sounds; the scene's managers unless set.
  // Set before Initialize, which asks it for the event bus.
  void SetLinks(BoardLinks value) { links = std::move(value); }
  const BoardLinks& Links() const { return links; }

  // Makes the pools of every template set and the grid's layers and starts listening for the
  // level's completion; once, before the first level.
  void Initialize();
  // Shows the level in its saved state: `placedCellPositions` holds, by piece index, the cell
  // under each piece's anchor (none for a piece in the tray); `hintsPlaced` the hinted pieces in
  // the order they were granted. Saved values that do not fit this level are skipped.
  void SetupLevel(std::shared_ptr<LevelData> level, const std::vector<std::optional<CellPos>>& placedCellPositions,
                  const std::vector<int>& hintsPlaced);
  // The same for the level play's active level, which the catalogue owns for the whole run.
  void SetupLevel(LevelData& levelData, const LevelSaveData& levelSaveData);
  // The level with every piece in the tray and no hints (the level tools' view).
  void BuildLevel(std::shared_ptr<LevelData> level) { SetupLevel(std::move(level), {}, {}); }
  // Shows a pulsing, see-through copy of the piece at its solution position, in the colour of
  // the twin still to be placed there. A hint is hidden while a piece of its kind lies on its
  // spot, and shows again when that piece is lifted.
  void DisplayHint(int shapeIndex);
  // Gives every tile back to its pool and removes the pieces and hints, ready for the next level.
  void Clear();

  void Update() override;
  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override { drag.OnDrag(*this, eventData); }
  void OnPointerUp(Engine::PointerEventData& eventData) override;

  // The level being played; none once it is completed, while the finished board is on show.
  LevelData* ActiveLevelData() const { return activeLevelData.get(); }
  // By row, then column; null for a Blank cell.
  const std::vector<std::vector<std::shared_ptr<GridTile>>>& GridTiles() const { return gridTiles; }
  // The cell at (x, y), or null for a Blank cell or a place outside the grid.
  GridTile* GridTileAt(CellPos cell) const;
  // The level's pieces, by piece index.
  const std::vector<std::shared_ptr<ShapeObject>>& ShapeObjects() const { return shapeObjects; }
  // The hints shown, in the order they were granted.
  const std::vector<std::shared_ptr<ShapeObject>>& HintShapeObjects() const { return hintShapeObjects; }
  const BoardOccupancy& Occupancy() const { return occupancy; }
  const PieceDrag& Drag() const { return drag; }
  const BoardKeyboard& Keyboard() const { return keyboard; }
  const Layers& GridLayers() const { return layers; }
  const Engine::Handle<Engine::SceneObject>& PoolContainer() const { return poolContainer; }
  // The index of the piece's colour among the authored colours, and whether patterns are drawn.
  int ColorIndexOf(int pieceIndex) const {
    return pieceIndex >= 0 && static_cast<std::size_t>(pieceIndex) < pieceColors.size()
               ? pieceColors[static_cast<std::size_t>(pieceIndex)]
               : -1;
  }
  bool PatternsShown() const { return patternsShown; }
  // The scale every piece in the tray is drawn at.
  float ShapeScale() const { return shapeScale; }
  // The scale of the grid's cells, against their templates' natural size.
  float GridScale() const { return gridScale; }
  // The tray's pages when its pieces do not all fit at a readable size.
  const TrayPager& Pager() const { return pager; }
  TrayPager& Pager() { return pager; }

  // Layout and grid.
  void SizeAndPositionContainers();
  void CreateGrid(LevelData& level);
  Engine::Vec2 GetTileSize(LevelData& level);
  Engine::Vec2 GetTilePosition(LevelData& level, int x, int y, Engine::Vec2 tileSize);
  GridTile* GetClosestGridTile(Engine::Vec2 position, bool doTriangleOrientationCheck, bool onlyFlipped);
  void SetDebugText(const GridTile& gridTile, const std::string& message);

  // Pieces.
  void SetupShapesContainer(int numberOfShapes);
  void CreateShapes(LevelData& level);
  // Keeps the tray readable: when the slots of one page would draw the pieces smaller than
  // TrayPager::MinShareOfGridScale of the grid's scale, or give them less than a touch target,
  // the tray is laid out again in pages.
  void LayOutTray();
  std::shared_ptr<ShapeObject> CreateShape(LevelData& level, const LevelData::Shape& shape, bool isActiveShape);

private:
  friend class PieceDrag;
  friend class BoardKeyboard;

  void OnActiveLevelCompleted(const std::string& eventId, const std::vector<std::any>& data);

  // Pools.
  void InitializeObjectPools();
  void InitializeObjectPools(TilePrefabs& prefabs, Engine::SceneObject* container);
  static std::shared_ptr<ObjectPool> CreateObjectPool(const Engine::Handle<Engine::SceneObject>& prefab,
                                                      Engine::SceneObject* container);
  static void ReturnAllTilesToPool(TilePrefabs& prefabs);
  TilePrefabs& PrefabsOf(BoardGeometry::TileKind kind);
  void EnsurePointerTarget();

  // Layout and grid.
  void InitalizeGridContainers();
  Engine::SceneObject* CreateGridTileContainer(const std::string& name);
  std::shared_ptr<GridTile> CreateGriTile(LevelData& level, const BoardGeometry& geometry, CellPos cell,
                                          Engine::Vec2 tileSize, LevelData::CellType cellType);

  // Pieces.
  void SetShapeTileColor(ShapeObject& shapeObject);
  // In the colour of another piece: a hint stands for the twin still to be placed.
  void SetShapeTileColor(ShapeObject& shapeObject, int pieceIndex);
  static void DrawPattern(Tile& tile, const PiecePalette::Pattern* pattern, Engine::Color markColor);
  void MoveToShapeMarker(ShapeObject& shapeObject);
  void ShowTrayPage();
  void GiveTrayTheGridsSpareRoom();
  void FollowResize();
  // Puts the piece's anchor tile on the cell; a piece of the level also takes the cells it covers.
  void MoveShapeToGrid(ShapeObject& shapeObject, CellPos gridCell);
  // Takes the piece off the grid and frees its cells.
  void RemoveShapeFromGrid(const ShapeObject& shapeObject);
  void ReturnShapeTiles(ShapeObject& shapeObject);

  // Hints.
  // Whether a piece of the spot's twin group lies with its anchor on the spot's anchor.
  bool IsSpotCovered(const LevelData::Shape& spot) const;
  void RefreshHints();

  void ReportShapePlaced(const LevelData::Shape& shape, std::optional<CellPos> gridCell);
  void PlaySound(const std::string& soundId);

  static Engine::Vec2 NaturalSize(const Engine::Handle<Engine::SceneObject>& prefab);

  Settings settings;
  BoardLinks links = BoardLinks::SceneManagers();

  Layers layers;
  Engine::Handle<Engine::SceneObject> poolContainer;
  std::shared_ptr<LevelData> activeLevelData;
  // The level the grid was built for. Unlike activeLevelData it stays after the level is
  // finished, while the finished board is still on show.
  std::shared_ptr<LevelData> gridLevelData;
  const BoardGeometry* geometry = nullptr;  // of gridLevelData
  std::vector<std::vector<std::shared_ptr<GridTile>>> gridTiles;
  BoardOccupancy occupancy;
  std::vector<std::shared_ptr<ShapeObject>> shapeObjects;
  std::vector<std::shared_ptr<ShapeObject>> hintShapeObjects;
  float shapeScale = 1;
  float gridScale = 1;
  // The tray's rectangle as the board's layout gives it, before paging takes its controls' room.
  Engine::Vec2 trayRegionCentre{};
  Engine::Vec2 trayRegionSize{};
  Engine::Vec2 gridDrawnSize{};  // the cells' bounding box, borders aside
  bool sideBySide = false;       // a landscape board: grid at the left, tray at the right
  Engine::Vec2 laidOutSize{};    // the board's size the level was laid out for
  TrayPager pager;
  // The twin group of every piece of the level on the grid (see GameManager::TwinGroups).
  std::vector<int> twinGroups;
  // Every piece's colour, an index into the authored colours (PiecePalette::Assign).
  std::vector<int> pieceColors;
  bool patternsShown = false;
  PieceDrag drag;
  BoardKeyboard keyboard;
};

}  // namespace Tovrek::Tessary
