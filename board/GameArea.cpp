#include "board/GameArea.h"

#include <algorithm>
#include <cfloat>

#include "engine/Log.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek::Tessary {

using Engine::SceneObject;
using Engine::Vec2;

namespace {

// Single precision, written out so that every platform lays the grid out to the same units.
constexpr float HalfSqrt3 = 0.8660254f;
constexpr float TwoOverSqrt3 = 1.1547005f;
constexpr float FourThirds = 1.3333334f;

bool IsOdd(int value) { return value % 2 != 0; }

// The bounding box of a set of cell-sized rectangles, grown one rectangle at a time.
struct Bounds {
  float left = FLT_MAX;
  float bottom = FLT_MAX;
  float right = -FLT_MAX;
  float top = -FLT_MAX;

  void Add(Vec2 centre, Vec2 size) {
    left = std::min(left, centre.x - size.x / 2);
    bottom = std::min(bottom, centre.y - size.y / 2);
    right = std::max(right, centre.x + size.x / 2);
    top = std::max(top, centre.y + size.y / 2);
  }
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  Vec2 Centre() const { return {left + Width() / 2, top - Height() / 2}; }
};

}  // namespace

Vec2 GameArea::NaturalSize(const Engine::Handle<SceneObject>& prefab) {
  return prefab ? prefab->Node().Size() : Vec2{};
}

// ---- Layout and grid ----

void GameArea::SizeAndPositionContainers() {
  const Vec2 size = RectT().Size();
  const float width = size.x;
  const float height = size.y;
  const float space = spaceBetweenContainers;
  Engine::UINode& grid = gridContainer->Node();
  Engine::UINode& tray = shapesContainer->Node();
  for (Engine::UINode* node : {&grid, &tray}) {
    node->anchorMin = {0.5f, 0.5f};
    node->anchorMax = {0.5f, 0.5f};
    node->pivot = {0.5f, 0.5f};
  }
  // The grid region is a square as wide as the board, at its top; the tray takes what is left
  // below the gap.
  grid.sizeDelta = {width, width};
  tray.sizeDelta = {width, height - space - width};
  grid.anchoredPosition = {0, height / 2 - width / 2};
  tray.anchoredPosition = {0, (height - space - width) / 2 - height / 2};
}

void GameArea::InitalizeGridContainers() {
  // Creation order is drawing order: borders under empty cells under pieces under hints.
  gridBorderTileContainer = CreateGridTileContainer("border_tile_container");
  gridEmptyTileContainer = CreateGridTileContainer("empty_tile_container");
  gridPlacedShapesContainer = CreateGridTileContainer("placed_shapes_container");
  gridPlacedHintsContainer = CreateGridTileContainer("placed_hints_container");
}

SceneObject* GameArea::CreateGridTileContainer(const std::string& name) {
  SceneObject* container = SceneObject::Create(name);
  container->SetParent(gridContainer.Get(), false);
  container->Node().Stretch();
  return container;
}

Vec2 GameArea::GetTileSize(LevelData& level) {
  switch (level.Type()) {
    case LevelData::LevelType::Square:
      return GetSquareTileSize(level);
    case LevelData::LevelType::Triangle:
      return GetTriangleTileSize(level);
    case LevelData::LevelType::Hexagon:
      return GetHexagonTileSize(level);
  }
  return {0, 0};
}

Vec2 GameArea::GetSquareTileSize(LevelData& level) {
  const Vec2 region = gridContainer->Node().Size();
  const float m = static_cast<float>(maxCellSize);
  const float s =
      std::min({m, region.x / static_cast<float>(level.XCells()), region.y / static_cast<float>(level.YCells())});
  return {s, s};
}

Vec2 GameArea::GetTriangleTileSize(LevelData& level) {
  const Vec2 region = gridContainer->Node().Size();
  const float m = static_cast<float>(maxCellSize);
  const float x = static_cast<float>(level.XCells());
  const float y = static_cast<float>(level.YCells());
  // Neighbours in a row overlap by half a width, so X triangles span (X + 1) / 2 widths.
  const float w = std::min(m, region.x / ((x + 1) * 0.5f));
  const float c = std::min(m, region.y / y);
  const float h = w * HalfSqrt3;
  if (h * y > region.y) {
    return {c * TwoOverSqrt3, c};
  }
  return {w, h};
}

Vec2 GameArea::GetHexagonTileSize(LevelData& level) {
  const Vec2 region = gridContainer->Node().Size();
  const float m = static_cast<float>(maxCellSize);
  const float x = static_cast<float>(level.XCells());
  const float y = static_cast<float>(level.YCells());
  if (level.IsVertHexagons()) {
    const float w = std::min(m, region.x / (x + 0.5f));
    const float c = std::min(m, (region.y / (y + 0.25f)) * FourThirds);
    const float h = w * TwoOverSqrt3;
    if (h * 0.75f * y + h * 0.25f > region.y) {
      return {c * HalfSqrt3, c};
    }
    return {w, h};
  }
  const float c = std::min(m, region.y / (y + 0.5f));
  const float w = std::min(m, (region.x / (x + 0.25f)) * FourThirds);
  const float h = w * HalfSqrt3;
  if (h * (y + 0.5f) > region.y) {
    return {c * TwoOverSqrt3, c};
  }
  return {w, h};
}

void GameArea::CreateGrid(LevelData& level) {
  const Vec2 tileSize = GetTileSize(level);
  Bounds bounds;
  const auto& cellTypes = level.GridCellTypes();
  for (int y = 0; y < level.YCells(); ++y) {
    auto& row = gridTiles.emplace_back();
    for (int x = 0; x < level.XCells(); ++x) {
      const LevelData::CellType cellType = cellTypes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (cellType == LevelData::CellType::Blank) {
        row.push_back(nullptr);
        continue;
      }
      std::shared_ptr<GridTile> gridTile = CreateGriTile(level, x, y, tileSize, cellType);
      row.push_back(gridTile);
      if (gridTile) {
        bounds.Add(GetTilePosition(level, x, y, tileSize), tileSize);
      }
    }
  }
  if (bounds.left > bounds.right) {
    return;  // nothing drawn
  }
  // Blocks count for the centring, blank cells do not: the grid's visible cells sit in the middle.
  const Vec2 centre = bounds.Centre();
  for (const auto& row : gridTiles) {
    for (const auto& gridTile : row) {
      if (gridTile) {
        gridTile->tile->Node().anchoredPosition -= centre;
        gridTile->tileBorder->Node().anchoredPosition -= centre;
      }
    }
  }
}

std::shared_ptr<GameArea::GridTile> GameArea::CreateGriTile(LevelData& level, int x, int y, Vec2 tileSize,
                                                            LevelData::CellType cellType) {
  SceneObject* tile = GetGridTile(level, x, y, cellType);
  SceneObject* border = GetGridBorderTile(level, x, y, cellType);
  if (tile == nullptr || border == nullptr) {
    Engine::Log::Error("[GameArea] CreateGriTile | No tile template for cell " + CellPos(x, y).ToString() +
                       " of level " + level.Id());
    ObjectPool::ReturnObjectToPool(tile);
    ObjectPool::ReturnObjectToPool(border);
    return nullptr;
  }
  // The border takes the cell's factors, so it keeps its authored margin around the cell.
  const Vec2 natural = tile->Node().Size();
  const Vec2 scale{natural.x != 0 ? tileSize.x / natural.x : 1, natural.y != 0 ? tileSize.y / natural.y : 1};
  tile->Node().localScale = scale;
  border->Node().localScale = scale;
  const Vec2 position = GetTilePosition(level, x, y, tileSize);
  tile->Node().anchoredPosition = position;
  border->Node().anchoredPosition = position;
  auto gridTile = std::make_shared<GridTile>();
  gridTile->cellPos = {x, y};
  gridTile->tile = tile;
  gridTile->tileBorder = border;
  gridTile->placeable = cellType == LevelData::CellType::Normal;
  SetDebugText(*gridTile, "");
  return gridTile;
}

SceneObject* GameArea::GetGridTile(LevelData& level, int x, int y, LevelData::CellType cellType) {
  TilePrefabs* prefabs = GetTilePrefabs(level, x, y);
  if (prefabs == nullptr) {
    return nullptr;
  }
  if (cellType == LevelData::CellType::Normal && prefabs->EmptyGridTilePool) {
    return prefabs->EmptyGridTilePool->GetObject(gridEmptyTileContainer.Get());
  }
  if (cellType == LevelData::CellType::Block && prefabs->BlockGridTilePool) {
    return prefabs->BlockGridTilePool->GetObject(gridPlacedShapesContainer.Get());
  }
  return nullptr;
}

SceneObject* GameArea::GetGridBorderTile(LevelData& level, int x, int y, LevelData::CellType /*cellType*/) {
  TilePrefabs* prefabs = GetTilePrefabs(level, x, y);
  if (prefabs == nullptr || !prefabs->BorderGridTilePool) {
    return nullptr;
  }
  return prefabs->BorderGridTilePool->GetObject(gridBorderTileContainer.Get());
}

GameArea::TilePrefabs* GameArea::GetTilePrefabs(LevelData& level, int x, int y) {
  switch (level.Type()) {
    case LevelData::LevelType::Square:
      return &squareTilePrefabs;
    case LevelData::LevelType::Triangle:
      return IsOdd(x + y) ? &triangleFlippedTilePrefabs : &triangleTilePrefabs;
    case LevelData::LevelType::Hexagon:
      return level.IsVertHexagons() ? &hexagonVerticalTilePrefabs : &hexagonHorizontalTilePrefabs;
  }
  return nullptr;
}

Vec2 GameArea::GetTilePosition(LevelData& level, int x, int y, Vec2 tileSize) {
  switch (level.Type()) {
    case LevelData::LevelType::Square:
      return GetSquareTilePosition(x, y, tileSize);
    case LevelData::LevelType::Triangle:
      return GetTriangleTilePosition(x, y, tileSize);
    case LevelData::LevelType::Hexagon:
      return GetHexagonTilePosition(level.IsVertHexagons(), x, y, tileSize);
  }
  return {0, 0};
}

Vec2 GameArea::GetSquareTilePosition(int x, int y, Vec2 tileSize) {
  return {tileSize.x * static_cast<float>(x), -tileSize.y * static_cast<float>(y)};
}

Vec2 GameArea::GetTriangleTilePosition(int x, int y, Vec2 tileSize) {
  return {0.5f * tileSize.x * static_cast<float>(x), -tileSize.y * static_cast<float>(y)};
}

Vec2 GameArea::GetHexagonTilePosition(bool isVertHexagons, int x, int y, Vec2 tileSize) {
  const float w = tileSize.x;
  const float h = tileSize.y;
  if (isVertHexagons) {
    return {w * static_cast<float>(x) + (IsOdd(y) ? 0.5f * w : 0), -0.75f * h * static_cast<float>(y)};
  }
  return {0.75f * w * static_cast<float>(x), -h * static_cast<float>(y) - (IsOdd(x) ? 0.5f * h : 0)};
}

GameArea::GridTile* GameArea::GetClosestGridTile(Vec2 position, bool doTriangleOrientationCheck, bool onlyFlipped) {
  GridTile* best = nullptr;
  float bestDistance = FLT_MAX;
  for (const auto& row : gridTiles) {
    for (const auto& gridTile : row) {
      if (!gridTile || !gridTile->tile) {
        continue;
      }
      if (doTriangleOrientationCheck && IsOdd(gridTile->cellPos.x + gridTile->cellPos.y) != onlyFlipped) {
        continue;
      }
      // Strictly nearer only: on a tie the cell met first (upper row, then left) stays.
      const float distance = Vec2::Distance(gridTile->tile->Node().anchoredPosition, position);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = gridTile.get();
      }
    }
  }
  return best;
}

void GameArea::SetDebugText(const GridTile& gridTile, const std::string& message) {
  SceneObject* tile = gridTile.tile.Get();
  if (tile == nullptr) {
    return;
  }
  for (int i = 0; i < tile->ChildCount(); ++i) {
    if (auto* label = tile->Child(i)->GetComponentInChildren<Engine::TextLabel>(true)) {
      label->text = gridTile.cellPos.ToString() + "\n" + message;
      return;
    }
  }
}

// ---- Pieces ----

void GameArea::SetupShapesContainer(int numberOfShapes) {
  int columns = std::max(shapesInRow, 1);
  int rows = 1;
  // Rows and columns grow in turn, a row first, so the tray stays close to its authored width.
  while (columns * rows < numberOfShapes) {
    ++rows;
    if (columns * rows < numberOfShapes) {
      ++columns;
    }
  }
  Engine::GridLayout& layout = *shapesContainer;
  layout.constraint = Engine::GridLayout::Constraint::FixedColumnCount;
  layout.constraintCount = columns;
  const Vec2 size = layout.Node().Size();
  const float cols = static_cast<float>(columns);
  const float rowCount = static_cast<float>(rows);
  layout.cellSize = {
      (size.x - layout.spacing.x * (cols - 1) - layout.padding.left - layout.padding.right) / cols,
      (size.y - layout.spacing.y * (rowCount - 1) - layout.padding.top - layout.padding.bottom) / rowCount};
}

void GameArea::CreateShapes(LevelData& level) {
  shapeScale = FLT_MAX;
  for (const LevelData::Shape& shape : level.Shapes()) {
    std::shared_ptr<ShapeObject> shapeObject = CreateShape(level, shape, true);
    shapeObjects.push_back(shapeObject);
    SceneObject* marker = SceneObject::Create("shape_marker");
    marker->SetParent(shapesContainer->Owner(), false);
    shapeObject->shapeContainerMarker = marker;
  }
  // Only now is the smallest fit known; every piece in the tray is drawn at that one scale. Last
  // made first, so each container leaves the board as its newest child.
  for (auto shapeObject = shapeObjects.rbegin(); shapeObject != shapeObjects.rend(); ++shapeObject) {
    MoveToShapeMarker(**shapeObject);
  }
}

std::shared_ptr<GameArea::ShapeObject> GameArea::CreateShape(LevelData& level, const LevelData::Shape& shape,
                                                             bool isActiveShape) {
  auto shapeObject = std::make_shared<ShapeObject>();
  shapeObject->shape = &shape;
  shapeObject->isActiveShape = isActiveShape;
  SceneObject* container = SceneObject::Create("tile_container", Owner());
  container->Node().sizeDelta = {0, 0};
  shapeObject->tileContainer = container;
  switch (level.Type()) {
    case LevelData::LevelType::Hexagon:
      CreateHexagonShape(shape, *shapeObject, level.IsVertHexagons());
      break;
    case LevelData::LevelType::Triangle:
      CreateTriangleShape(shape, *shapeObject);
      break;
    case LevelData::LevelType::Square:
      CreateSquareShape(shape, *shapeObject);
      break;
  }
  const Vec2 size = container->Node().Size();
  const Vec2 cell = shapesContainer->cellSize;
  if (size.x > 0 && size.y > 0) {
    // The side that overflows its slot more decides; on a tie the height does.
    const float factor = size.x - cell.x > size.y - cell.y ? cell.x / size.x : cell.y / size.y;
    shapeScale = std::min(shapeScale, factor);
  }
  SetShapeTileColor(*shapeObject);
  return shapeObject;
}

void GameArea::CreateSquareShape(const LevelData::Shape& shape, ShapeObject& shapeObject) {
  if (!squareTilePrefabs.TilePool) {
    return;
  }
  const Vec2 tileSize = NaturalSize(squareTilePrefabs.tilePrefab);
  const Vec2 shapeSize{tileSize.x * static_cast<float>(shape.bounds.width),
                       tileSize.y * static_cast<float>(shape.bounds.height)};
  shapeObject.tileContainer->Node().sizeDelta = shapeSize;
  for (const CellPos& cell : shape.cellPositions) {
    Tile* tile = squareTilePrefabs.TilePool->GetObject<Tile>(shapeObject.tileContainer.Get());
    if (tile == nullptr) {
      continue;
    }
    PositionSquareTile(*tile, {cell.x - shape.bounds.x, cell.y - shape.bounds.y}, tileSize, shapeSize);
    shapeObject.tiles.emplace_back(tile);
  }
}

void GameArea::CreateTriangleShape(const LevelData::Shape& shape, ShapeObject& shapeObject) {
  // Both orientations share the upright template's size.
  const Vec2 tileSize = NaturalSize(triangleTilePrefabs.tilePrefab);
  const Vec2 shapeSize{tileSize.x * static_cast<float>(shape.bounds.width + 1) * 0.5f,
                       tileSize.y * static_cast<float>(shape.bounds.height)};
  shapeObject.tileContainer->Node().sizeDelta = shapeSize;
  for (const CellPos& cell : shape.cellPositions) {
    // The cell's place on the grid, not in the piece, decides which way the triangle points.
    const std::shared_ptr<ObjectPool>& pool =
        IsOdd(cell.x + cell.y) ? triangleFlippedTilePrefabs.TilePool : triangleTilePrefabs.TilePool;
    Tile* tile = pool ? pool->GetObject<Tile>(shapeObject.tileContainer.Get()) : nullptr;
    if (tile == nullptr) {
      continue;
    }
    PositionTriangleTile(*tile, {cell.x - shape.bounds.x, cell.y - shape.bounds.y}, tileSize, shapeSize);
    shapeObject.tiles.emplace_back(tile);
  }
}

void GameArea::CreateHexagonShape(const LevelData::Shape& shape, ShapeObject& shapeObject, bool isVertHexagons) {
  TilePrefabs& prefabs = isVertHexagons ? hexagonVerticalTilePrefabs : hexagonHorizontalTilePrefabs;
  if (!prefabs.TilePool) {
    return;
  }
  const Vec2 tileSize = NaturalSize(prefabs.tilePrefab);
  Bounds bounds;
  for (const CellPos& cell : shape.cellPositions) {
    Tile* tile = prefabs.TilePool->GetObject<Tile>(shapeObject.tileContainer.Get());
    if (tile == nullptr) {
      continue;
    }
    // Offset rows (columns) follow the cell's place on the grid, so the piece looks as it will
    // when it lies there.
    float fx = static_cast<float>(cell.x - shape.bounds.x);
    float fy = static_cast<float>(cell.y - shape.bounds.y);
    if (isVertHexagons && IsOdd(cell.y)) {
      fx += 0.5f;
    } else if (!isVertHexagons && IsOdd(cell.x)) {
      fy += 0.5f;
    }
    PositionHexagonTile(*tile, fx, fy, tileSize, isVertHexagons);
    bounds.Add(tile->RectT().anchoredPosition, tileSize);
    shapeObject.tiles.emplace_back(tile);
  }
  if (shapeObject.tiles.empty()) {
    return;
  }
  shapeObject.tileContainer->Node().sizeDelta = {bounds.Width(), bounds.Height()};
  const Vec2 centre = bounds.Centre();
  for (const auto& tile : shapeObject.tiles) {
    tile->RectT().anchoredPosition -= centre;
  }
}

void GameArea::PositionSquareTile(Tile& tile, CellPos cell, Vec2 tileSize, Vec2 shapeSize) {
  tile.RectT().anchoredPosition = {-shapeSize.x / 2 + tileSize.x / 2 + tileSize.x * static_cast<float>(cell.x),
                                   shapeSize.y / 2 - tileSize.y / 2 - tileSize.y * static_cast<float>(cell.y)};
}

void GameArea::PositionTriangleTile(Tile& tile, CellPos cell, Vec2 tileSize, Vec2 shapeSize) {
  tile.RectT().anchoredPosition = {-shapeSize.x / 2 + tileSize.x / 2 + (tileSize.x / 2) * static_cast<float>(cell.x),
                                   shapeSize.y / 2 - tileSize.y / 2 - tileSize.y * static_cast<float>(cell.y)};
}

void GameArea::PositionHexagonTile(Tile& tile, float x, float y, Vec2 tileSize, bool isVertHexagons) {
  const Vec2 step = isVertHexagons ? Vec2{tileSize.x, 0.75f * tileSize.y} : Vec2{0.75f * tileSize.x, tileSize.y};
  tile.RectT().anchoredPosition = {tileSize.x / 2 + step.x * x, -tileSize.y / 2 - step.y * y};
}

void GameArea::SetShapeTileColor(ShapeObject& shapeObject) {
  if (shapeObject.shape != nullptr) {
    SetShapeTileColor(shapeObject, shapeObject.shape->index);
  }
}

void GameArea::SetShapeTileColor(ShapeObject& shapeObject, int pieceIndex) {
  if (shapeColors.empty()) {
    return;
  }
  const auto count = static_cast<int>(shapeColors.size());
  const Engine::Color color = shapeColors[static_cast<std::size_t>(((pieceIndex % count) + count) % count)];
  for (const auto& tile : shapeObject.tiles) {
    if (tile && tile->tileBkg) {
      tile->tileBkg->color = color;
    }
  }
}

void GameArea::MoveToShapeMarker(ShapeObject& shapeObject) {
  SceneObject* container = shapeObject.tileContainer.Get();
  if (container == nullptr) {
    return;
  }
  container->SetParent(shapeObject.shapeContainerMarker.Get(), false);
  container->Node().anchoredPosition = {0, 0};
  container->Node().localScale = {shapeScale, shapeScale};
}

}  // namespace Tovrek::Tessary
