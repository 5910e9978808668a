#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ObjectPool.h"
#include "board/Tile.h"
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
// The player moves one piece at a time with one finger: the board takes the pointer events of
// its whole rectangle (grid and tray) and follows only the pointer that went down first.
class GameArea : public Engine::ComponentOf<GameArea>,
                 public Engine::IPointerDownHandler,
                 public Engine::IDragHandler,
                 public Engine::IPointerUpHandler {
public:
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

  class ShapeObject;

  // One cell of the board.
  class GridTile {
  public:
    CellPos cellPos;
    bool placeable = false;
    Engine::Handle<Engine::SceneObject> tile;
    Engine::Handle<Engine::SceneObject> tileBorder;
    ShapeObject* placedShape = nullptr;
    CellPos placedShapeTilePos;

    bool CanPlaceShapeTile() const { return placeable && placedShape == nullptr; }
  };

  // One piece on screen: a container of tiles laid out as the piece lies in the solution.
  class ShapeObject {
  public:
    const LevelData::Shape* shape = nullptr;
    Engine::Handle<Engine::SceneObject> tileContainer;
    Engine::Handle<Engine::SceneObject> shapeContainerMarker;  // the tray slot; none for copies
    std::vector<Engine::Handle<Tile>> tiles;                   // in the order of the shape's cells
    bool isOnGrid = false;
    bool isActiveShape = false;
    std::optional<CellPos> gridCell;  // the cell under its anchor while it lies on the grid
  };

  // Authored.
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
  // Seconds a released piece takes to glide from the finger into its cell or back into its slot,
  // so that it never jumps; 0 snaps it there at once. Its cells are taken or freed at once.
  float settleDuration = 0.12f;
  // Where the board reports the player's moves: every release of a picked piece, with the cell
  // under its anchor or none for the tray, and the sounds of picking and dropping. Unset, the
  // reports go to the game's level play and sound manager; tools and tests listen here instead.
  std::function<void(const LevelData::Shape&, std::optional<CellPos>)> shapePlacedListener;
  std::function<void(const std::string&)> soundListener;

  // Made by the board.
  Engine::Handle<Engine::SceneObject> gridPlacedShapesContainer;
  Engine::Handle<Engine::SceneObject> gridPlacedHintsContainer;
  Engine::Handle<Engine::SceneObject> gridEmptyTileContainer;
  Engine::Handle<Engine::SceneObject> gridBorderTileContainer;
  Engine::Handle<Engine::SceneObject> poolContainer;
  std::shared_ptr<LevelData> activeLevelData;
  std::vector<std::vector<std::shared_ptr<GridTile>>> gridTiles;  // null for a Blank cell
  std::vector<std::shared_ptr<ShapeObject>> shapeObjects;
  std::vector<std::shared_ptr<ShapeObject>> hintShapeObjects;
  float shapeScale = 1;
  bool isPointerActive = false;
  int activePointerId = 0;
  std::shared_ptr<ShapeObject> activeShapeObject;
  std::shared_ptr<ShapeObject> activeShapeObjectPlacement;  // the preview of where it would land

  Engine::UINode& RectT() const { return Node(); }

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

  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;
  void OnActiveLevelCompleted(const std::string& eventId, const std::vector<std::any>& data);

  // Pools.
  void InitializeObjectPools();
  void InitializeObjectPools(TilePrefabs& prefabs, Engine::SceneObject* container);
  static std::shared_ptr<ObjectPool> CreateObjectPool(const Engine::Handle<Engine::SceneObject>& prefab,
                                                      Engine::SceneObject* container);
  static void ReturnAllTilesToPool(TilePrefabs& prefabs);

  // Layout and grid.
  void SizeAndPositionContainers();
  void InitalizeGridContainers();
  Engine::SceneObject* CreateGridTileContainer(const std::string& name);
  void CreateGrid(LevelData& level);
  Engine::Vec2 GetTileSize(LevelData& level);
  Engine::Vec2 GetSquareTileSize(LevelData& level);
  Engine::Vec2 GetTriangleTileSize(LevelData& level);
  Engine::Vec2 GetHexagonTileSize(LevelData& level);
  std::shared_ptr<GridTile> CreateGriTile(LevelData& level, int x, int y, Engine::Vec2 tileSize,
                                          LevelData::CellType cellType);
  Engine::SceneObject* GetGridTile(LevelData& level, int x, int y, LevelData::CellType cellType);
  Engine::SceneObject* GetGridBorderTile(LevelData& level, int x, int y, LevelData::CellType cellType);
  TilePrefabs* GetTilePrefabs(LevelData& level, int x, int y);
  Engine::Vec2 GetTilePosition(LevelData& level, int x, int y, Engine::Vec2 tileSize);
  static Engine::Vec2 GetSquareTilePosition(int x, int y, Engine::Vec2 tileSize);
  static Engine::Vec2 GetTriangleTilePosition(int x, int y, Engine::Vec2 tileSize);
  static Engine::Vec2 GetHexagonTilePosition(bool isVertHexagons, int x, int y, Engine::Vec2 tileSize);
  GridTile* GetClosestGridTile(Engine::Vec2 position, bool doTriangleOrientationCheck, bool onlyFlipped);
  void SetDebugText(const GridTile& gridTile, const std::string& message);

  // Pieces.
  void SetupShapesContainer(int numberOfShapes);
  void CreateShapes(LevelData& level);
  std::shared_ptr<ShapeObject> CreateShape(LevelData& level, const LevelData::Shape& shape, bool isActiveShape);
  void CreateSquareShape(const LevelData::Shape& shape, ShapeObject& shapeObject);
  void CreateTriangleShape(const LevelData::Shape& shape, ShapeObject& shapeObject);
  void CreateHexagonShape(const LevelData::Shape& shape, ShapeObject& shapeObject, bool isVertHexagons);
  static void PositionSquareTile(Tile& tile, CellPos cell, Engine::Vec2 tileSize, Engine::Vec2 shapeSize);
  static void PositionTriangleTile(Tile& tile, CellPos cell, Engine::Vec2 tileSize, Engine::Vec2 shapeSize);
  static void PositionHexagonTile(Tile& tile, float x, float y, Engine::Vec2 tileSize, bool isVertHexagons);
  void SetShapeTileColor(ShapeObject& shapeObject);
  // In the colour of another piece: a hint stands for the twin still to be placed.
  void SetShapeTileColor(ShapeObject& shapeObject, int pieceIndex);
  void MoveToShapeMarker(ShapeObject& shapeObject);

  // Dragging and placement.
  bool TryStartDraggingShapeOnGrid(Engine::Vec2 screenPosition);
  bool TryStartDraggingShapeInContainer(Engine::Vec2 screenPosition);
  void SetShapeObjectAsActive(const std::shared_ptr<ShapeObject>& shapeObject, Engine::Vec2 screenPosition);
  void UpdateActiveShapeObjectPosition(Engine::Vec2 screenPosition);
  std::optional<CellPos> TryGetValidGridCellPos();
  bool CanPlaceActiveShapeOnGridAt(CellPos gridCell);
  // The grid cells under the piece when its cell `referenceCell` (in solution coordinates) lies
  // on `gridCell`, in the order of the piece's cells; an entry is null on a Blank cell. None
  // when any of them falls off the grid.
  std::optional<std::vector<GridTile*>> GetShapeGridTiles(const ShapeObject& shapeObject, CellPos referenceCell,
                                                          CellPos gridCell);
  bool TryPlaceActiveShapeOnGrid(std::optional<CellPos>& gridCell);
  void MoveShapeToGrid(ShapeObject& shapeObject, CellPos gridCell);
  void ShapePlacedOnGrid(ShapeObject& shapeObject, CellPos gridCell);
  bool RemoveShapeFromGrid(ShapeObject& shapeObject, const GridTile& grabbedTile);
  // The cell at (x, y), or null for a Blank cell or a place outside the grid.
  GridTile* GridTileAt(CellPos cell) const;

private:
  void ReportShapePlaced(const LevelData::Shape& shape, std::optional<CellPos> gridCell);
  void PlaySound(const std::string& soundId);
  void ReturnShapeTiles(ShapeObject& shapeObject);
  // Starts the glide of a released piece from where it was on the screen (world position and
  // scale) to where it now belongs.
  void SettleShape(ShapeObject& shapeObject, Engine::Vec2 worldFrom, Engine::Vec2 scaleFrom);
  void EnsurePointerTarget();
  // Where each piece lies now, by piece index, as the level play keeps it.
  std::vector<std::optional<CellPos>> PlacedCellPositions() const;
  // Whether a piece of the spot's twin group lies with its anchor on the spot's anchor.
  bool IsSpotCovered(const LevelData::Shape& spot) const;
  void RefreshHints();

  // The twin group of every piece of the level on the grid (see GameManager::TwinGroups).
  std::vector<int> twinGroups;

  // The level the grid was built for. Unlike activeLevelData it stays after the level is
  // finished, while the finished board is still on show.
  std::shared_ptr<LevelData> gridLevelData;

  static Engine::Vec2 NaturalSize(const Engine::Handle<Engine::SceneObject>& prefab);
};

}  // namespace Tovrek::Tessary
