#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/ObjectPool.h"
#include "board/Tile.h"
#include "engine/Component.h"
#include "engine/EasingCurve.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/GridLayout.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

// The board: the level's grid in a square region at the top, and below it a tray with one slot
// per piece. Every cell and every piece tile comes from a pool, so setting up the next level
// reuses the tiles of the last one.
//
// Positions of cells and tiles are in the grid container's local space (origin at its centre,
// y upwards); rows grow downwards, so row y sits at a negative y.
class GameArea : public Engine::ComponentOf<GameArea> {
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
  Engine::EasingCurve hintAnimCurve;
  float hintAnimDuration = 1;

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

  Engine::UINode& RectT() const { return Node(); }

  // Makes the pools of every template set and the grid's layers; once, before the first level.
  void Initialize();
  // Lays out the board and builds the level's grid and pieces (tray slots included).
  void BuildLevel(std::shared_ptr<LevelData> level);
  // Gives every tile back to its pool and removes the pieces, ready for the next level.
  void ClearBoard();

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
  void MoveToShapeMarker(ShapeObject& shapeObject);

private:
  static Engine::Vec2 NaturalSize(const Engine::Handle<Engine::SceneObject>& prefab);
};

}  // namespace Tovrek::Tessary
