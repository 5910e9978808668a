#include "board/GameArea.h"

#include <algorithm>
#include <cfloat>

#include "engine/Log.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "puzzle/GameManager.h"
#include "services/GameEventManager.h"
#include "services/Utilities.h"
#include "ui/UIAnimation.h"

namespace Tovrek::Tessary {

using Engine::SceneObject;
using Engine::Vec2;

namespace {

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

// ---- Lifecycle ----

void GameArea::Initialize() {
  shapeObjects.clear();
  hintShapeObjects.clear();
  gridTiles.clear();
  InitializeObjectPools();
  InitalizeGridContainers();
  EnsurePointerTarget();
  // The board lives as long as the game screen, so it never needs to unregister.
  if (GameEventManager* events = links.events ? links.events() : nullptr) {
    events->RegisterEventHandler(GameEventManager::ActiveLevelCompletedEventId,
                                 GameEventManager::EventHandler::Bind(this, &GameArea::OnActiveLevelCompleted));
  }
}

void GameArea::EnsurePointerTarget() {
  // Presses must reach the board wherever they land in its rectangle, also between cells and
  // between the tray's slots, where no tile is drawn. An authored background serves; without one
  // an invisible image takes the hits.
  if (Owner()->GetComponent<Engine::Graphic>() != nullptr) {
    return;
  }
  auto* target = Owner()->AddComponent<Engine::Image>();
  target->color = Engine::Color{0, 0, 0, 0};
  target->raycastTarget = true;
}

void GameArea::InitializeObjectPools() {
  poolContainer = ObjectPool::CreatePoolContainer(Owner(), "pool_container");
  for (TilePrefabs* prefabs :
       {&settings.squareTilePrefabs, &settings.triangleTilePrefabs, &settings.triangleFlippedTilePrefabs,
        &settings.hexagonVerticalTilePrefabs, &settings.hexagonHorizontalTilePrefabs}) {
    InitializeObjectPools(*prefabs, poolContainer.Get());
  }
}

void GameArea::InitializeObjectPools(TilePrefabs& prefabs, SceneObject* container) {
  prefabs.TilePool = CreateObjectPool(prefabs.tilePrefab, container);
  prefabs.EmptyGridTilePool = CreateObjectPool(prefabs.emptyGridTilePrefab, container);
  prefabs.BlockGridTilePool = CreateObjectPool(prefabs.blockGridTilePrefab, container);
  prefabs.BorderGridTilePool = CreateObjectPool(prefabs.borderGridTilePrefab, container);
}

std::shared_ptr<ObjectPool> GameArea::CreateObjectPool(const Engine::Handle<SceneObject>& prefab,
                                                       SceneObject* container) {
  if (!prefab) {
    return nullptr;
  }
  // Each pool keeps its free clones in a folder of its own, so that taking one never has to look
  // past the free clones of the other pools.
  SceneObject* folder = SceneObject::Create(prefab->Name() + "_pool", container);
  return std::make_shared<ObjectPool>(prefab.Get(), 1, folder, ObjectPool::PoolBehaviour::FadeGroup);
}

void GameArea::ReturnAllTilesToPool(TilePrefabs& prefabs) {
  for (ObjectPool* pool : {prefabs.BlockGridTilePool.get(), prefabs.BorderGridTilePool.get(),
                           prefabs.EmptyGridTilePool.get(), prefabs.TilePool.get()}) {
    if (pool != nullptr) {
      pool->ReturnAllObjectsToPool();
    }
  }
}

GameArea::TilePrefabs& GameArea::PrefabsOf(BoardGeometry::TileKind kind) {
  switch (kind) {
    case BoardGeometry::TileKind::Square:
      break;
    case BoardGeometry::TileKind::Triangle:
      return settings.triangleTilePrefabs;
    case BoardGeometry::TileKind::TriangleFlipped:
      return settings.triangleFlippedTilePrefabs;
    case BoardGeometry::TileKind::HexagonVertical:
      return settings.hexagonVerticalTilePrefabs;
    case BoardGeometry::TileKind::HexagonHorizontal:
      return settings.hexagonHorizontalTilePrefabs;
  }
  return settings.squareTilePrefabs;
}

void GameArea::SetupLevel(LevelData& levelData, const LevelSaveData& levelSaveData) {
  // Not owned: the catalogue keeps its levels for the whole run.
  SetupLevel(std::shared_ptr<LevelData>(std::shared_ptr<LevelData>(), &levelData), levelSaveData.placedCellPositions,
             levelSaveData.hintsPlaced);
}

void GameArea::SetupLevel(std::shared_ptr<LevelData> level,
                          const std::vector<std::optional<CellPos>>& placedCellPositions,
                          const std::vector<int>& hintsPlaced) {
  activeLevelData = std::move(level);
  if (!activeLevelData) {
    Engine::Log::Error("[GameArea] SetupLevel | Level data is null");
    Clear();
    return;
  }
  // The game never starts a broken level, but a board must not be laid out from half a file.
  if (!activeLevelData->TryParse()) {
    Engine::Log::Error("[GameArea] SetupLevel | Level " + activeLevelData->Id() +
                       " cannot be laid out: " + activeLevelData->ParseError());
    activeLevelData.reset();
    Clear();
    return;
  }
  SizeAndPositionContainers();
  laidOutSize = RectT().Size();
  Clear();
  gridLevelData = activeLevelData;
  twinGroups = GameManager::TwinGroups(*activeLevelData);
  pieceColors = PiecePalette::Assign(*activeLevelData, settings.shapeColors);
  patternsShown = links.colorBlindPatterns && links.colorBlindPatterns();
  CreateGrid(*activeLevelData);
  SetupShapesContainer(static_cast<int>(activeLevelData->Shapes().size()));
  CreateShapes(*activeLevelData);
  LayOutTray();

  // The level play recorded these positions from accepted drops, but a saved state can still
  // come from an older or damaged save file. A piece whose saved place is not free open cells of
  // this level (off the grid, on a blank or block cell, or over a piece restored before it) goes
  // back to the tray, and the level play hears so: otherwise it would keep a piece on the grid
  // that covers nothing, or two pieces on one cell, and could end the level with cells bare.
  for (std::size_t i = 0; i < placedCellPositions.size(); ++i) {
    if (!placedCellPositions[i]) {
      continue;
    }
    const CellPos cell = *placedCellPositions[i];
    if (i >= shapeObjects.size()) {
      Engine::Log::Warning("[GameArea] SetupLevel | Saved position " + cell.ToString() + " of piece " +
                           std::to_string(i) + " skipped: level " + activeLevelData->Id() + " has only " +
                           std::to_string(shapeObjects.size()) + " pieces");
      continue;
    }
    ShapeObject& shapeObject = *shapeObjects[i];
    if (!occupancy.Fits(*shapeObject.shape, cell)) {
      const auto cells = occupancy.CellsUnder(*shapeObject.shape, shapeObject.shape->Anchor(), cell);
      const bool onLevel = cells && std::all_of(cells->begin(), cells->end(),
                                                [](const std::optional<CellPos>& c) { return c.has_value(); });
      Engine::Log::Warning(
          "[GameArea] SetupLevel | Saved position " + cell.ToString() + " of piece " + std::to_string(i) +
          " skipped: " + (onLevel ? "it covers a block cell or another piece" : "it does not lie on the grid") +
          " of level " + activeLevelData->Id());
      ReportShapePlaced(*shapeObject.shape, std::nullopt);
      continue;
    }
    MoveShapeToGrid(shapeObject, cell);
  }
  for (int shapeIndex : hintsPlaced) {
    DisplayHint(shapeIndex);
  }
}

void GameArea::Clear() {
  // Tiles first: destroying a container takes whatever is still inside it along.
  for (TilePrefabs* prefabs :
       {&settings.hexagonHorizontalTilePrefabs, &settings.hexagonVerticalTilePrefabs, &settings.triangleTilePrefabs,
        &settings.triangleFlippedTilePrefabs, &settings.squareTilePrefabs}) {
    ReturnAllTilesToPool(*prefabs);
  }
  for (const auto& shapeObject : shapeObjects) {
    SceneObject::Destroy(shapeObject->tileContainer.Get());
    SceneObject::Destroy(shapeObject->shapeContainerMarker.Get());
  }
  for (const auto& hint : hintShapeObjects) {
    SceneObject::Destroy(hint->tileContainer.Get());
  }
  // A level set up in the middle of a drag (the reset button pressed with another finger) ends
  // the drag: the old piece is gone, and reporting it at the release would write a position of
  // the old board into the new level's state.
  drag.Abandon();
  keyboard.Reset();
  pager.Clear();
  shapeObjects.clear();
  hintShapeObjects.clear();
  gridTiles.clear();
  gridDrawnSize = {};
  occupancy = BoardOccupancy();
  twinGroups.clear();
  pieceColors.clear();
  gridLevelData = nullptr;
  geometry = nullptr;
}

void GameArea::OnActiveLevelCompleted(const std::string& /*eventId*/, const std::vector<std::any>& /*data*/) {
  // The finished level stays on show behind the popup, but it no longer takes presses or hints.
  activeLevelData = nullptr;
}

// ---- Layout and grid ----

void GameArea::SizeAndPositionContainers() {
  const Vec2 size = RectT().Size();
  const float width = size.x;
  const float height = size.y;
  const float space = settings.spaceBetweenContainers;
  Engine::UINode& grid = settings.gridContainer->Node();
  Engine::UINode& tray = settings.shapesContainer->Node();
  for (Engine::UINode* node : {&grid, &tray}) {
    node->anchorMin = {0.5f, 0.5f};
    node->anchorMax = {0.5f, 0.5f};
    node->pivot = {0.5f, 0.5f};
  }
  sideBySide = width > height;
  if (sideBySide) {
    // A landscape board: the grid in a square as high as the board, at its left; the tray takes
    // what is left at its right.
    grid.sizeDelta = {height, height};
    tray.sizeDelta = {width - space - height, height};
    grid.anchoredPosition = {height / 2 - width / 2, 0};
    tray.anchoredPosition = {width / 2 - (width - space - height) / 2, 0};
  } else {
    // The grid region is a square as wide as the board, at its top; the tray takes what is left
    // below the gap.
    grid.sizeDelta = {width, width};
    tray.sizeDelta = {width, height - space - width};
    grid.anchoredPosition = {0, height / 2 - width / 2};
    tray.anchoredPosition = {0, (height - space - width) / 2 - height / 2};
  }
  trayRegionCentre = tray.anchoredPosition;
  trayRegionSize = tray.sizeDelta;
}

void GameArea::InitalizeGridContainers() {
  // Creation order is drawing order: borders under empty cells under pieces under hints.
  layers.border = CreateGridTileContainer("border_tile_container");
  layers.emptyTiles = CreateGridTileContainer("empty_tile_container");
  layers.placedShapes = CreateGridTileContainer("placed_shapes_container");
  layers.placedHints = CreateGridTileContainer("placed_hints_container");
}

SceneObject* GameArea::CreateGridTileContainer(const std::string& name) {
  SceneObject* container = SceneObject::Create(name);
  container->SetParent(settings.gridContainer.Get(), false);
  container->Node().Stretch();
  return container;
}

Vec2 GameArea::GetTileSize(LevelData& level) {
  const BoardGeometry* cells = BoardGeometry::Of(level);
  if (cells == nullptr) {
    return {0, 0};
  }
  return cells->TileSize(settings.gridContainer->Node().Size(), static_cast<float>(settings.maxCellSize),
                         level.XCells(), level.YCells());
}

Vec2 GameArea::GetTilePosition(LevelData& level, int x, int y, Vec2 tileSize) {
  const BoardGeometry* cells = BoardGeometry::Of(level);
  return cells != nullptr ? cells->CellPosition({x, y}, tileSize) : Vec2{0, 0};
}

void GameArea::CreateGrid(LevelData& level) {
  geometry = BoardGeometry::Of(level);
  const Vec2 tileSize = GetTileSize(level);
  Bounds bounds;
  const auto& cellTypes = level.GridCellTypes();
  std::vector<std::vector<BoardOccupancy::CellKind>> kinds;
  for (int y = 0; y < level.YCells(); ++y) {
    auto& row = gridTiles.emplace_back();
    auto& kindRow = kinds.emplace_back();
    for (int x = 0; x < level.XCells(); ++x) {
      const LevelData::CellType cellType = cellTypes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      std::shared_ptr<GridTile> gridTile;
      if (cellType != LevelData::CellType::Blank && geometry == nullptr) {
        Engine::Log::Error("[GameArea] CreateGriTile | No tile template for cell " + CellPos(x, y).ToString() +
                           " of level " + level.Id());
      } else if (cellType != LevelData::CellType::Blank) {
        gridTile = CreateGriTile(level, *geometry, {x, y}, tileSize, cellType);
      }
      row.push_back(gridTile);
      if (!gridTile) {
        kindRow.push_back(BoardOccupancy::CellKind::None);
        continue;
      }
      kindRow.push_back(cellType == LevelData::CellType::Normal ? BoardOccupancy::CellKind::Open
                                                                : BoardOccupancy::CellKind::Block);
      bounds.Add(geometry->CellPosition({x, y}, tileSize), tileSize);
    }
  }
  if (geometry != nullptr) {
    occupancy = BoardOccupancy(*geometry, std::move(kinds), static_cast<int>(level.Shapes().size()));
  }
  if (bounds.left > bounds.right) {
    return;  // nothing drawn
  }
  gridDrawnSize = {bounds.Width(), bounds.Height()};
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

std::shared_ptr<GameArea::GridTile> GameArea::CreateGriTile(LevelData& level, const BoardGeometry& cells, CellPos cell,
                                                            Vec2 tileSize, LevelData::CellType cellType) {
  TilePrefabs& prefabs = PrefabsOf(cells.KindAt(cell));
  SceneObject* tile = nullptr;
  if (cellType == LevelData::CellType::Normal && prefabs.EmptyGridTilePool) {
    tile = prefabs.EmptyGridTilePool->GetObject(layers.emptyTiles.Get());
  } else if (cellType == LevelData::CellType::Block && prefabs.BlockGridTilePool) {
    tile = prefabs.BlockGridTilePool->GetObject(layers.placedShapes.Get());
  }
  SceneObject* border =
      prefabs.BorderGridTilePool ? prefabs.BorderGridTilePool->GetObject(layers.border.Get()) : nullptr;
  if (tile == nullptr || border == nullptr) {
    Engine::Log::Error("[GameArea] CreateGriTile | No tile template for cell " + cell.ToString() + " of level " +
                       level.Id());
    ObjectPool::ReturnObjectToPool(tile);
    ObjectPool::ReturnObjectToPool(border);
    return nullptr;
  }
  // The border takes the cell's factors, so it keeps its authored margin around the cell.
  const Vec2 natural = tile->Node().Size();
  const Vec2 scale{natural.x != 0 ? tileSize.x / natural.x : 1, natural.y != 0 ? tileSize.y / natural.y : 1};
  tile->Node().localScale = scale;
  border->Node().localScale = scale;
  const Vec2 position = cells.CellPosition(cell, tileSize);
  tile->Node().anchoredPosition = position;
  border->Node().anchoredPosition = position;
  auto gridTile = std::make_shared<GridTile>();
  gridTile->cellPos = cell;
  gridTile->tile = tile;
  gridTile->tileBorder = border;
  SetDebugText(*gridTile, "");
  return gridTile;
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

GameArea::GridTile* GameArea::GridTileAt(CellPos cell) const {
  if (cell.x < 0 || cell.y < 0 || static_cast<std::size_t>(cell.y) >= gridTiles.size()) {
    return nullptr;
  }
  const auto& row = gridTiles[static_cast<std::size_t>(cell.y)];
  return static_cast<std::size_t>(cell.x) < row.size() ? row[static_cast<std::size_t>(cell.x)].get() : nullptr;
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
  int columns = std::max(settings.shapesInRow, 1);
  int rows = 1;
  // Rows and columns grow in turn, a row first, so the tray stays close to its authored width.
  while (columns * rows < numberOfShapes) {
    ++rows;
    if (columns * rows < numberOfShapes) {
      ++columns;
    }
  }
  Engine::GridLayout& layout = *settings.shapesContainer;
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
    marker->SetParent(settings.shapesContainer->Owner(), false);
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
  if (const BoardGeometry* cells = BoardGeometry::Of(level)) {
    const Vec2 tileSize = NaturalSize(PrefabsOf(cells->PieceTileKind()).tilePrefab);
    const BoardGeometry::PieceLayout layout = cells->LayOutPiece(shape, tileSize);
    for (std::size_t i = 0; i < shape.cellPositions.size(); ++i) {
      // The cell's place on the grid, not in the piece, decides which way a triangle points.
      const std::shared_ptr<ObjectPool>& pool = PrefabsOf(cells->KindAt(shape.cellPositions[i])).TilePool;
      Tile* tile = pool ? pool->GetObject<Tile>(container) : nullptr;
      if (tile == nullptr) {
        continue;
      }
      tile->RectT().anchoredPosition = layout.tilePositions[i];
      shapeObject->tiles.emplace_back(tile);
    }
    if (!shapeObject->tiles.empty()) {
      container->Node().sizeDelta = layout.size;
    }
  }
  const Vec2 size = container->Node().Size();
  const Vec2 cell = settings.shapesContainer->cellSize;
  if (size.x > 0 && size.y > 0) {
    // The side that overflows its slot more decides; on a tie the height does.
    const float factor = size.x - cell.x > size.y - cell.y ? cell.x / size.x : cell.y / size.y;
    shapeScale = std::min(shapeScale, factor);
  }
  SetShapeTileColor(*shapeObject);
  return shapeObject;
}

void GameArea::LayOutTray() {
  pager.Clear();
  if (!gridLevelData || shapeObjects.empty()) {
    return;
  }
  const BoardGeometry* cells = BoardGeometry::Of(*gridLevelData);
  const Vec2 natural = cells != nullptr ? NaturalSize(PrefabsOf(cells->PieceTileKind()).tilePrefab) : Vec2{};
  const Vec2 tileSize = GetTileSize(*gridLevelData);
  gridScale = natural.x > 0 ? tileSize.x / natural.x : 1;
  Engine::GridLayout& layout = *settings.shapesContainer;
  TrayPager::Request request;
  request.minScale = gridScale * TrayPager::MinShareOfGridScale;
  request.maxScale = gridScale;
  request.minSlot = TrayPager::MinTouchTarget;
  const Vec2 laidOut = layout.cellSize;
  if (shapeScale >= request.minScale && std::min(laidOut.x, laidOut.y) >= request.minSlot) {
    return;  // readable on one page as laid out
  }
  GiveTrayTheGridsSpareRoom();
  request.region = trayRegionSize;
  request.padding = std::max({layout.padding.left, layout.padding.right, layout.padding.top, layout.padding.bottom});
  request.spacing = layout.spacing;
  for (const auto& shapeObject : shapeObjects) {
    request.pieces.push_back(shapeObject->tileContainer ? shapeObject->tileContainer->Node().sizeDelta : Vec2{});
  }
  const TrayPager::Plan plan = TrayPager::Choose(request);
  Engine::UINode& tray = layout.Node();
  tray.sizeDelta = plan.traySize;
  tray.anchoredPosition = trayRegionCentre + plan.trayShift;
  layout.constraint = Engine::GridLayout::Constraint::FixedColumnCount;
  layout.constraintCount = plan.columns;
  layout.cellSize = plan.slot;
  shapeScale = plan.scale;
  const int pieces = static_cast<int>(shapeObjects.size());
  pager.Build(Owner(), tray.anchoredPosition, plan.traySize, pieces, plan.perPage);
  Engine::Handle<GameArea> self(this);
  pager.onTurned = [self] {
    if (GameArea* board = self.Get()) {
      board->ShowTrayPage();
    }
  };
  for (auto shapeObject = shapeObjects.rbegin(); shapeObject != shapeObjects.rend(); ++shapeObject) {
    if ((*shapeObject)->tileContainer &&
        (*shapeObject)->tileContainer->Parent() == (*shapeObject)->shapeContainerMarker.Get()) {
      MoveToShapeMarker(**shapeObject);
    }
  }
  pager.ShowPage(0);
  ShowTrayPage();
}

void GameArea::GiveTrayTheGridsSpareRoom() {
  // A grid wider than tall leaves part of its square empty; a crowded tray is better off with it.
  // The cells stay centred in the grid's region, so moving the region moves them all.
  constexpr float BorderMargin = 12;
  Engine::UINode& grid = settings.gridContainer->Node();
  const float spare = grid.sizeDelta.y - (gridDrawnSize.y + 2 * BorderMargin);
  if (spare <= 0 || gridDrawnSize.y <= 0) {
    return;
  }
  if (sideBySide) {
    return;  // side by side, the grid's height is not the tray's to take
  }
  grid.sizeDelta.y -= spare;
  grid.anchoredPosition.y += spare / 2;
  trayRegionSize.y += spare;
  trayRegionCentre.y += spare / 2;
}

void GameArea::FollowResize() {
  // A window turned or resized mid-level: the same level, laid out again for the new shape,
  // with every piece where it was. Never under a finger.
  const Vec2 size = RectT().Size();
  if (size == laidOutSize || !activeLevelData || drag.IsPointerActive()) {
    return;
  }
  std::vector<int> hints;
  for (const auto& hint : hintShapeObjects) {
    if (hint->shape != nullptr) {
      hints.push_back(hint->shape->index);
    }
  }
  const std::vector<std::optional<CellPos>> placed = occupancy.PlacedCellPositions();
  SetupLevel(activeLevelData, placed, hints);
}

void GameArea::ShowTrayPage() {
  std::vector<SceneObject*> slots;
  slots.reserve(shapeObjects.size());
  for (const auto& shapeObject : shapeObjects) {
    slots.push_back(shapeObject->shapeContainerMarker.Get());
  }
  pager.Apply(slots);
}

void GameArea::OnPointerDown(Engine::PointerEventData& eventData) {
  const bool inTray =
      settings.shapesContainer && settings.shapesContainer->Node().ContainsScreenPoint(eventData.position);
  pager.OnPress(eventData.position, inTray, eventData.pointerId);
  drag.OnPointerDown(*this, eventData);
}

void GameArea::OnPointerUp(Engine::PointerEventData& eventData) {
  drag.OnPointerUp(*this, eventData);
  const bool inTray =
      settings.shapesContainer && settings.shapesContainer->Node().ContainsScreenPoint(eventData.position);
  if (const int step = pager.OnRelease(eventData.position, inTray, eventData.pointerId); step != 0) {
    pager.Turn(step);
  }
}

void GameArea::SetShapeTileColor(ShapeObject& shapeObject) {
  if (shapeObject.shape != nullptr) {
    SetShapeTileColor(shapeObject, shapeObject.shape->index);
  }
}

void GameArea::SetShapeTileColor(ShapeObject& shapeObject, int pieceIndex) {
  if (settings.shapeColors.empty()) {
    return;
  }
  const auto count = static_cast<int>(settings.shapeColors.size());
  int colorIndex = ((pieceIndex % count) + count) % count;
  if (pieceIndex >= 0 && static_cast<std::size_t>(pieceIndex) < pieceColors.size()) {
    colorIndex = pieceColors[static_cast<std::size_t>(pieceIndex)] % count;
  }
  const Engine::Color color = settings.shapeColors[static_cast<std::size_t>(colorIndex)];
  const std::vector<PiecePalette::Pattern>& patterns = PiecePalette::Patterns();
  const PiecePalette::Pattern* pattern =
      patternsShown && !patterns.empty() ? &patterns[static_cast<std::size_t>(colorIndex) % patterns.size()] : nullptr;
  for (const auto& tile : shapeObject.tiles) {
    if (!tile) {
      continue;
    }
    if (tile->tileBkg) {
      tile->tileBkg->color = color;
    }
    DrawPattern(*tile, pattern, PiecePalette::MarkColorOn(color));
  }
}

void GameArea::DrawPattern(Tile& tile, const PiecePalette::Pattern* pattern, Engine::Color markColor) {
  SceneObject* holder = tile.pattern.Get();
  if (holder == nullptr) {
    return;
  }
  holder->SetActive(pattern != nullptr);
  if (pattern == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < tile.marks.size(); ++i) {
    Engine::Image* image = tile.marks[i].Get();
    if (image == nullptr) {
      continue;
    }
    const bool used = i < pattern->size();
    image->Owner()->SetActive(used);
    if (!used) {
      continue;
    }
    const PiecePalette::Mark& mark = (*pattern)[i];
    Engine::UINode& node = image->Node();
    node.sizeDelta = mark.size;
    node.anchoredPosition = mark.centre;
    node.rotationZ = mark.rotation;
    image->color = markColor;
    image->sprite.outlineWidth = mark.outline;
    image->sprite.cornerRadius = 0;
    switch (mark.kind) {
      case PiecePalette::Mark::Kind::Dot:
      case PiecePalette::Mark::Kind::Ring:
        image->sprite.shape = Engine::SpriteShape::Circle;
        break;
      case PiecePalette::Mark::Kind::Bar:
        image->sprite.shape = Engine::SpriteShape::RoundedRectangle;
        image->sprite.cornerRadius = std::min(mark.size.x, mark.size.y) / 2;
        break;
      case PiecePalette::Mark::Kind::Diamond:
        image->sprite.shape = Engine::SpriteShape::Rectangle;
        break;
    }
  }
}

void GameArea::Update() {
  FollowResize();
  keyboard.Update(*this);
  // The setting may change while a level is on show (the settings dialog over the game).
  const bool wanted = links.colorBlindPatterns && links.colorBlindPatterns();
  if (wanted == patternsShown) {
    return;
  }
  patternsShown = wanted;
  for (const auto& shapeObject : shapeObjects) {
    SetShapeTileColor(*shapeObject);
  }
  for (std::size_t i = 0; i < hintShapeObjects.size() && activeLevelData; ++i) {
    const auto& hint = hintShapeObjects[i];
    if (hint->shape != nullptr) {
      SetShapeTileColor(*hint, GameManager::HintPieceForSpot(*activeLevelData, twinGroups,
                                                             occupancy.PlacedCellPositions(), hint->shape->index));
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
  // A piece going back to the tray is never lost on a page out of sight.
  if (pager.IsPaged() && shapeObject.shape != nullptr && !pager.IsOnShow(shapeObject.shape->index)) {
    pager.ShowPage(pager.PageOf(shapeObject.shape->index));
  }
}

void GameArea::MoveShapeToGrid(ShapeObject& shapeObject, CellPos gridCell) {
  const GridTile* target = GridTileAt(gridCell);
  SceneObject* container = shapeObject.tileContainer.Get();
  const Tile* anchorTile = shapeObject.tiles.empty() ? nullptr : shapeObject.tiles.front().Get();
  if (target == nullptr || !target->tile || container == nullptr || anchorTile == nullptr) {
    Engine::Log::Warning("[GameArea] MoveShapeToGrid | No cell " + gridCell.ToString() + " to put a piece on");
    return;
  }
  SceneObject* layer = shapeObject.isActiveShape ? layers.placedShapes.Get() : layers.placedHints.Get();
  container->SetParent(layer, true);
  container->Node().localScale = target->tile->Node().localScale;
  // Measured after the scale is set, so the anchor tile ends exactly on the cell and every other
  // tile on the piece's other cells.
  const Vec2 cellPosition = Utilities::SwitchToUINode(target->tile->Node(), layer->Node());
  const Vec2 anchorPosition = Utilities::SwitchToUINode(anchorTile->RectT(), layer->Node());
  container->Node().anchoredPosition += cellPosition - anchorPosition;
  if (shapeObject.isActiveShape && shapeObject.shape != nullptr) {
    occupancy.Place(*shapeObject.shape, gridCell);
    RefreshHints();
  }
}

void GameArea::RemoveShapeFromGrid(const ShapeObject& shapeObject) {
  if (shapeObject.shape == nullptr) {
    return;
  }
  for (const CellPos& cell : occupancy.Lift(shapeObject.shape->index)) {
    if (const GridTile* gridTile = GridTileAt(cell)) {
      SetDebugText(*gridTile, "");
    }
  }
  RefreshHints();
}

void GameArea::ReturnShapeTiles(ShapeObject& shapeObject) {
  for (const auto& tile : shapeObject.tiles) {
    if (tile) {
      ObjectPool::ReturnObjectToPool(tile->Owner());
    }
  }
  shapeObject.tiles.clear();
}

// ---- Hints ----

void GameArea::DisplayHint(int shapeIndex) {
  if (!activeLevelData) {
    return;
  }
  const std::vector<LevelData::Shape>& shapes = activeLevelData->Shapes();
  if (shapeIndex < 0 || static_cast<std::size_t>(shapeIndex) >= shapes.size()) {
    Engine::Log::Warning("[GameArea] DisplayHint | Piece " + std::to_string(shapeIndex) + " skipped: level " +
                         activeLevelData->Id() + " has " + std::to_string(shapes.size()) + " pieces");
    return;
  }
  const LevelData::Shape& shape = shapes[static_cast<std::size_t>(shapeIndex)];
  std::shared_ptr<ShapeObject> hint = CreateShape(*activeLevelData, shape, false);
  hintShapeObjects.push_back(hint);
  // Twins share their cells, so the copy is the same whichever twin it stands for; only the
  // colour tells, and it is that of the twin the player still has to place.
  SetShapeTileColor(
      *hint, GameManager::HintPieceForSpot(*activeLevelData, twinGroups, occupancy.PlacedCellPositions(), shapeIndex));
  auto* fadeGroup = hint->tileContainer->AddComponent<Engine::FadeGroup>();
  fadeGroup->interactable = false;
  fadeGroup->blocksInput = false;
  UIAnimation* pulse =
      UIAnimation::Alpha(*fadeGroup, settings.hintMinAlpha, settings.hintMaxAlpha, settings.hintAnimDuration);
  pulse->style = UIAnimation::Style::Custom;
  pulse->animationCurve = settings.hintAnimCurve;
  pulse->loopType = UIAnimation::LoopType::Reverse;
  pulse->startOnFirstFrame = true;
  pulse->Play();
  MoveShapeToGrid(*hint, shape.Anchor());
  RefreshHints();
}

bool GameArea::IsSpotCovered(const LevelData::Shape& spot) const {
  const BoardOccupancy::Cover* cover = occupancy.CoverAt(spot.Anchor());
  if (cover == nullptr || cover->piece < 0 || static_cast<std::size_t>(cover->piece) >= shapeObjects.size() ||
      shapeObjects[static_cast<std::size_t>(cover->piece)]->shape == nullptr) {
    return false;
  }
  const LevelData::Shape& lying = *shapeObjects[static_cast<std::size_t>(cover->piece)]->shape;
  const auto groupOf = [this](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < twinGroups.size()
               ? twinGroups[static_cast<std::size_t>(index)]
               : index;
  };
  return cover->pieceCell == lying.Anchor() && groupOf(lying.index) == groupOf(spot.index);
}

void GameArea::RefreshHints() {
  // A hint over a piece that already lies right would only hide it; it waits until the spot is
  // bare again.
  for (const auto& hint : hintShapeObjects) {
    if (SceneObject* container = hint->tileContainer.Get(); container != nullptr && hint->shape != nullptr) {
      container->SetActive(!IsSpotCovered(*hint->shape));
    }
  }
}

// ---- Reports ----

void GameArea::ReportShapePlaced(const LevelData::Shape& shape, std::optional<CellPos> gridCell) {
  if (links.shapePlaced) {
    links.shapePlaced(shape, gridCell);
  }
}

void GameArea::PlaySound(const std::string& soundId) {
  if (links.playSound) {
    links.playSound(soundId);
  }
}

}  // namespace Tovrek::Tessary
