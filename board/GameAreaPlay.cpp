// The board over time: setting a level up from its saved state, hints, and the player's drags.
#include <algorithm>
#include <cfloat>
#include <cstdlib>

#include "board/GameArea.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "puzzle/GameManager.h"
#include "services/GameEventManager.h"
#include "services/SoundManager.h"
#include "services/Utilities.h"
#include "ui/UIAnimation.h"

namespace Tovrek::Tessary {

using Engine::SceneObject;
using Engine::Vec2;

namespace {

constexpr const char* ShapeSelectedSound = "shape-selected";
constexpr const char* ShapePlacedSound = "shape-placed";

bool IsOdd(int value) { return value % 2 != 0; }

// The manager if the scene has one, without the warning a missing singleton logs: a board
// outside the game (the level tools) has none, and that is no fault.
template <class T>
T* FindManager() {
  if (T::Exists()) {
    return T::Instance();
  }
  const Engine::Scene* scene = Engine::Scene::Current();
  return scene != nullptr ? scene->FindFirst<T>() : nullptr;
}

}  // namespace

// ---- Lifecycle ----

void GameArea::Initialize() {
  shapeObjects.clear();
  hintShapeObjects.clear();
  gridTiles.clear();
  InitializeObjectPools();
  InitalizeGridContainers();
  EnsurePointerTarget();
  // The board lives as long as the game screen, so it never needs to unregister.
  if (GameEventManager* events = FindManager<GameEventManager>()) {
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
  for (TilePrefabs* prefabs : {&squareTilePrefabs, &triangleTilePrefabs, &triangleFlippedTilePrefabs,
                               &hexagonVerticalTilePrefabs, &hexagonHorizontalTilePrefabs}) {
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
  Clear();
  gridLevelData = activeLevelData;
  twinGroups = GameManager::TwinGroups(*activeLevelData);
  CreateGrid(*activeLevelData);
  SetupShapesContainer(static_cast<int>(activeLevelData->Shapes().size()));
  CreateShapes(*activeLevelData);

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
    const auto cells = GetShapeGridTiles(shapeObject, shapeObject.shape->Anchor(), cell);
    const bool onLevel = cells && std::all_of(cells->begin(), cells->end(), [](GridTile* t) { return t != nullptr; });
    const bool free =
        onLevel && std::all_of(cells->begin(), cells->end(), [](const GridTile* t) { return t->CanPlaceShapeTile(); });
    if (!free) {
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
  for (TilePrefabs* prefabs : {&hexagonHorizontalTilePrefabs, &hexagonVerticalTilePrefabs, &triangleTilePrefabs,
                               &triangleFlippedTilePrefabs, &squareTilePrefabs}) {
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
  // the old board into the new level's state. The press itself stays tracked until it lifts.
  if (activeShapeObjectPlacement) {
    SceneObject::Destroy(activeShapeObjectPlacement->tileContainer.Get());
    activeShapeObjectPlacement = nullptr;
  }
  activeShapeObject = nullptr;
  shapeObjects.clear();
  hintShapeObjects.clear();
  gridTiles.clear();
  twinGroups.clear();
  gridLevelData = nullptr;
}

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
  SetShapeTileColor(*hint,
                    GameManager::HintPieceForSpot(*activeLevelData, twinGroups, PlacedCellPositions(), shapeIndex));
  auto* fadeGroup = hint->tileContainer->AddComponent<Engine::FadeGroup>();
  fadeGroup->interactable = false;
  fadeGroup->blocksInput = false;
  UIAnimation* pulse = UIAnimation::Alpha(*fadeGroup, hintMinAlpha, hintMaxAlpha, hintAnimDuration);
  pulse->style = UIAnimation::Style::Custom;
  pulse->animationCurve = hintAnimCurve;
  pulse->loopType = UIAnimation::LoopType::Reverse;
  pulse->startOnFirstFrame = true;
  pulse->Play();
  MoveShapeToGrid(*hint, shape.Anchor());
  RefreshHints();
}

std::vector<std::optional<CellPos>> GameArea::PlacedCellPositions() const {
  std::vector<std::optional<CellPos>> positions(shapeObjects.size());
  for (std::size_t i = 0; i < shapeObjects.size(); ++i) {
    if (shapeObjects[i]->isOnGrid) {
      positions[i] = shapeObjects[i]->gridCell;
    }
  }
  return positions;
}

bool GameArea::IsSpotCovered(const LevelData::Shape& spot) const {
  const GridTile* gridTile = GridTileAt(spot.Anchor());
  if (gridTile == nullptr || gridTile->placedShape == nullptr || gridTile->placedShape->shape == nullptr) {
    return false;
  }
  const LevelData::Shape& lying = *gridTile->placedShape->shape;
  const auto groupOf = [this](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < twinGroups.size()
               ? twinGroups[static_cast<std::size_t>(index)]
               : index;
  };
  return gridTile->placedShapeTilePos == lying.Anchor() && groupOf(lying.index) == groupOf(spot.index);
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

void GameArea::OnActiveLevelCompleted(const std::string& /*eventId*/, const std::vector<std::any>& /*data*/) {
  // The finished level stays on show behind the popup, but it no longer takes presses or hints.
  activeLevelData = nullptr;
}

// ---- Pointer ----

void GameArea::OnPointerDown(Engine::PointerEventData& eventData) {
  if (isPointerActive || !activeLevelData) {
    return;
  }
  isPointerActive = true;
  activePointerId = eventData.pointerId;
  const Vec2 position = eventData.position;
  if (gridContainer && gridContainer->Node().ContainsScreenPoint(position)) {
    TryStartDraggingShapeOnGrid(position);
  } else if (shapesContainer && shapesContainer->Node().ContainsScreenPoint(position)) {
    TryStartDraggingShapeInContainer(position);
  }
  if (!activeShapeObject) {
    return;
  }
  activeShapeObjectPlacement = CreateShape(*activeLevelData, *activeShapeObject->shape, false);
  SceneObject* preview = activeShapeObjectPlacement->tileContainer.Get();
  auto* fadeGroup = preview->AddComponent<Engine::FadeGroup>();
  fadeGroup->alpha = shapePlacementAlpha;
  fadeGroup->interactable = false;
  fadeGroup->blocksInput = false;
  preview->SetActive(false);  // shown once the piece is over a cell where it fits
  PlaySound(ShapeSelectedSound);
}

void GameArea::OnDrag(Engine::PointerEventData& eventData) {
  if (!isPointerActive || eventData.pointerId != activePointerId || !activeShapeObject) {
    return;
  }
  UpdateActiveShapeObjectPosition(eventData.position);
  const std::optional<CellPos> cell = TryGetValidGridCellPos();
  if (activeShapeObjectPlacement) {
    activeShapeObjectPlacement->tileContainer->SetActive(cell.has_value());
    if (cell) {
      MoveShapeToGrid(*activeShapeObjectPlacement, *cell);
    }
  }
}

void GameArea::OnPointerUp(Engine::PointerEventData& eventData) {
  if (!isPointerActive || eventData.pointerId != activePointerId) {
    return;
  }
  if (std::shared_ptr<ShapeObject> shapeObject = activeShapeObject) {
    // The place was judged at the last drag event; the release position is not applied again.
    const LevelData::Shape& shape = *shapeObject->shape;
    const Engine::UINode& node = shapeObject->tileContainer->Node();
    const Vec2 worldFrom = node.WorldPosition();
    const Vec2 scaleFrom = node.LossyScale();
    std::optional<CellPos> cell;
    const bool placed = TryPlaceActiveShapeOnGrid(cell);
    if (!placed) {
      MoveToShapeMarker(*shapeObject);
    }
    SettleShape(*shapeObject, worldFrom, scaleFrom);
    ReportShapePlaced(shape, cell);
    // The report may have finished the level, and whoever hears that may already have set up
    // another one (and with it cleared the preview): look again.
    if (activeShapeObjectPlacement) {
      ReturnShapeTiles(*activeShapeObjectPlacement);
      SceneObject::Destroy(activeShapeObjectPlacement->tileContainer.Get());
      activeShapeObjectPlacement = nullptr;
    }
    PlaySound(ShapePlacedSound);
  }
  isPointerActive = false;
  activeShapeObject = nullptr;
}

bool GameArea::TryStartDraggingShapeOnGrid(Vec2 screenPosition) {
  const Vec2 local = gridContainer->Node().ScreenToLocal(screenPosition);
  // The nearest cell decides, not the piece's own tiles: a press on an empty cell beside a piece
  // picks nothing, so pieces never steal presses meant for their neighbours.
  const GridTile* gridTile = GetClosestGridTile(local, false, false);
  if (gridTile == nullptr || gridTile->placedShape == nullptr) {
    return false;
  }
  const ShapeObject* placed = gridTile->placedShape;
  const auto found = std::find_if(shapeObjects.begin(), shapeObjects.end(),
                                  [placed](const auto& shapeObject) { return shapeObject.get() == placed; });
  if (found == shapeObjects.end()) {
    return false;
  }
  std::shared_ptr<ShapeObject> shapeObject = *found;
  RemoveShapeFromGrid(*shapeObject, *gridTile);
  SetShapeObjectAsActive(shapeObject, screenPosition);
  return true;
}

bool GameArea::TryStartDraggingShapeInContainer(Vec2 screenPosition) {
  Engine::UINode& tray = shapesContainer->Node();
  const Vec2 size = tray.Size();
  // The slot markers are placed from the tray's top-left corner, y downwards negative.
  const Vec2 point = tray.ScreenToLocal(screenPosition) + Vec2{size.x / 2, -size.y / 2};
  std::shared_ptr<ShapeObject> nearest;
  float nearestDistance = FLT_MAX;
  for (const auto& shapeObject : shapeObjects) {
    const SceneObject* marker = shapeObject->shapeContainerMarker.Get();
    if (marker == nullptr) {
      continue;
    }
    const float distance = Vec2::Distance(marker->Node().anchoredPosition, point);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = shapeObject;
    }
  }
  // An empty slot (its piece lies on the grid) picks nothing rather than the next nearest piece.
  if (!nearest || nearest->isOnGrid) {
    return false;
  }
  SetShapeObjectAsActive(nearest, screenPosition);
  return true;
}

void GameArea::SetShapeObjectAsActive(const std::shared_ptr<ShapeObject>& shapeObject, Vec2 screenPosition) {
  activeShapeObject = shapeObject;
  SceneObject* container = shapeObject->tileContainer.Get();
  // Caught again while still gliding from its last drop: the finger has it now.
  UIAnimation::DestroyAllAnimations(container);
  // Under the board itself, so the dragged piece is drawn over the grid, the tray and the hints.
  container->SetParent(Owner(), true);
  // Every cell has the same scale; the anchor's cell always exists, as the piece covers it in the
  // solution.
  if (const GridTile* anchorCell = GridTileAt(shapeObject->shape->Anchor()); anchorCell && anchorCell->tile) {
    container->Node().localScale = anchorCell->tile->Node().localScale;
  }
  UpdateActiveShapeObjectPosition(screenPosition);
}

void GameArea::UpdateActiveShapeObjectPosition(Vec2 screenPosition) {
  Engine::UINode& node = activeShapeObject->tileContainer->Node();
  const Vec2 finger = RectT().ScreenToLocal(screenPosition);
  // The piece hangs above the finger, its bottom edge at the fingertip, so the finger never
  // hides where it is going.
  node.SetLocalPosition({finger.x, finger.y + node.Size().y * node.localScale.y * 0.5f});
}

std::optional<CellPos> GameArea::TryGetValidGridCellPos() {
  if (!activeShapeObject || activeShapeObject->tiles.empty() || !gridLevelData) {
    return std::nullopt;
  }
  const Tile* anchorTile = activeShapeObject->tiles.front().Get();
  if (anchorTile == nullptr) {
    return std::nullopt;
  }
  Engine::UINode& grid = gridContainer->Node();
  const Vec2 point = Utilities::SwitchToUINode(anchorTile->RectT(), grid);
  // Half-open, so that a point on the seam between two regions belongs to one of them only.
  const Engine::Rect rect = grid.GetRect();
  if (point.x < rect.x || point.y < rect.y || point.x >= rect.x + rect.width || point.y >= rect.y + rect.height) {
    return std::nullopt;
  }
  // In a triangle grid the anchor may only land on a triangle pointing its own way; then every
  // other cell of the piece does too.
  const bool isTriangle = gridLevelData->Type() == LevelData::LevelType::Triangle;
  const GridTile* gridTile = GetClosestGridTile(point, isTriangle, activeShapeObject->shape->IsAnchorFlipped());
  if (gridTile == nullptr || !CanPlaceActiveShapeOnGridAt(gridTile->cellPos)) {
    return std::nullopt;
  }
  return gridTile->cellPos;
}

bool GameArea::CanPlaceActiveShapeOnGridAt(CellPos gridCell) {
  const auto cells = GetShapeGridTiles(*activeShapeObject, activeShapeObject->shape->Anchor(), gridCell);
  if (!cells) {
    return false;
  }
  // Hints mark no cells, so a piece may always go where a hint is shown.
  return std::all_of(cells->begin(), cells->end(),
                     [](const GridTile* gridTile) { return gridTile != nullptr && gridTile->CanPlaceShapeTile(); });
}

std::optional<std::vector<GameArea::GridTile*>> GameArea::GetShapeGridTiles(const ShapeObject& shapeObject,
                                                                            CellPos referenceCell, CellPos gridCell) {
  if (!gridLevelData || shapeObject.shape == nullptr) {
    return std::nullopt;
  }
  // Offset rows (or columns) make a plain shift wrong when a hexagon piece moves by an odd
  // number of them: the shifted rows must step half a cell the other way. Correcting by one
  // cell keeps the piece a true translation of the lattice.
  bool correct = false;
  bool vertical = false;
  if (gridLevelData->Type() == LevelData::LevelType::Hexagon) {
    vertical = gridLevelData->IsVertHexagons();
    correct = vertical ? IsOdd(referenceCell.y) != IsOdd(gridCell.y) : IsOdd(referenceCell.x) != IsOdd(gridCell.x);
  }
  std::vector<GridTile*> cells;
  cells.reserve(shapeObject.shape->cellPositions.size());
  for (const CellPos& cell : shapeObject.shape->cellPositions) {
    const int dx = cell.x - referenceCell.x;
    const int dy = cell.y - referenceCell.y;
    CellPos target{gridCell.x + dx, gridCell.y + dy};
    if (correct && vertical && IsOdd(std::abs(dy))) {
      target.x += IsOdd(referenceCell.y) ? -1 : 1;
    } else if (correct && !vertical && IsOdd(std::abs(dx))) {
      target.y += IsOdd(referenceCell.x) ? -1 : 1;
    }
    if (target.x < 0 || target.y < 0 || static_cast<std::size_t>(target.y) >= gridTiles.size() ||
        static_cast<std::size_t>(target.x) >= gridTiles[static_cast<std::size_t>(target.y)].size()) {
      return std::nullopt;
    }
    cells.push_back(gridTiles[static_cast<std::size_t>(target.y)][static_cast<std::size_t>(target.x)].get());
  }
  return cells;
}

bool GameArea::TryPlaceActiveShapeOnGrid(std::optional<CellPos>& gridCell) {
  gridCell = TryGetValidGridCellPos();
  if (gridCell) {
    MoveShapeToGrid(*activeShapeObject, *gridCell);
  }
  return gridCell.has_value();
}

void GameArea::MoveShapeToGrid(ShapeObject& shapeObject, CellPos gridCell) {
  const GridTile* target = GridTileAt(gridCell);
  SceneObject* container = shapeObject.tileContainer.Get();
  const Tile* anchorTile = shapeObject.tiles.empty() ? nullptr : shapeObject.tiles.front().Get();
  if (target == nullptr || !target->tile || container == nullptr || anchorTile == nullptr) {
    Engine::Log::Warning("[GameArea] MoveShapeToGrid | No cell " + gridCell.ToString() + " to put a piece on");
    return;
  }
  SceneObject* layer = shapeObject.isActiveShape ? gridPlacedShapesContainer.Get() : gridPlacedHintsContainer.Get();
  container->SetParent(layer, true);
  container->Node().localScale = target->tile->Node().localScale;
  // Measured after the scale is set, so the anchor tile ends exactly on the cell and every other
  // tile on the piece's other cells.
  const Vec2 cellPosition = Utilities::SwitchToUINode(target->tile->Node(), layer->Node());
  const Vec2 anchorPosition = Utilities::SwitchToUINode(anchorTile->RectT(), layer->Node());
  container->Node().anchoredPosition += cellPosition - anchorPosition;
  if (shapeObject.isActiveShape) {
    ShapePlacedOnGrid(shapeObject, gridCell);
  }
}

void GameArea::ShapePlacedOnGrid(ShapeObject& shapeObject, CellPos gridCell) {
  if (const auto cells = GetShapeGridTiles(shapeObject, shapeObject.shape->Anchor(), gridCell)) {
    for (std::size_t i = 0; i < cells->size(); ++i) {
      if (GridTile* gridTile = (*cells)[i]) {
        gridTile->placedShape = &shapeObject;
        gridTile->placedShapeTilePos = shapeObject.shape->cellPositions[i];
      }
    }
  }
  shapeObject.isOnGrid = true;
  shapeObject.gridCell = gridCell;
  RefreshHints();
}

bool GameArea::RemoveShapeFromGrid(ShapeObject& shapeObject, const GridTile& grabbedTile) {
  // Copied first: the grabbed cell is one of those cleared below.
  const CellPos referenceCell = grabbedTile.placedShapeTilePos;
  const CellPos gridCell = grabbedTile.cellPos;
  if (const auto cells = GetShapeGridTiles(shapeObject, referenceCell, gridCell)) {
    for (GridTile* gridTile : *cells) {
      if (gridTile != nullptr) {
        gridTile->placedShape = nullptr;
        SetDebugText(*gridTile, "");
      }
    }
  }
  shapeObject.isOnGrid = false;
  shapeObject.gridCell.reset();
  RefreshHints();
  return true;
}

GameArea::GridTile* GameArea::GridTileAt(CellPos cell) const {
  if (cell.x < 0 || cell.y < 0 || static_cast<std::size_t>(cell.y) >= gridTiles.size()) {
    return nullptr;
  }
  const auto& row = gridTiles[static_cast<std::size_t>(cell.y)];
  return static_cast<std::size_t>(cell.x) < row.size() ? row[static_cast<std::size_t>(cell.x)].get() : nullptr;
}

// ---- Reports ----

void GameArea::ReportShapePlaced(const LevelData::Shape& shape, std::optional<CellPos> gridCell) {
  if (shapePlacedListener) {
    shapePlacedListener(shape, gridCell);
  } else if (GameManager* gameManager = FindManager<GameManager>()) {
    gameManager->SetShapePlaced(shape, gridCell);
  }
}

void GameArea::PlaySound(const std::string& soundId) {
  if (soundListener) {
    soundListener(soundId);
  } else if (SoundManager* soundManager = FindManager<SoundManager>()) {
    soundManager->Play(soundId);
  }
}

void GameArea::SettleShape(ShapeObject& shapeObject, Vec2 worldFrom, Vec2 scaleFrom) {
  SceneObject* container = shapeObject.tileContainer.Get();
  if (container == nullptr || container->Parent() == nullptr || settleDuration <= 0) {
    return;
  }
  Engine::UINode& node = container->Node();
  const Engine::UINode& parent = container->Parent()->Node();
  const Vec2 to = node.anchoredPosition;
  const Vec2 from = to + (parent.InverseTransformPoint(worldFrom) - node.LocalPosition());
  const Vec2 parentScale = parent.LossyScale();
  const Vec2 scaleTo = node.localScale;
  const Vec2 scale = parentScale.x != 0 && parentScale.y != 0
                         ? Vec2{scaleFrom.x / parentScale.x, scaleFrom.y / parentScale.y}
                         : scaleTo;
  // Starting on the first frame: the piece is drawn where the finger left it, never once at its
  // destination before the glide.
  const auto glide = [this](UIAnimation* animation) {
    animation->style = UIAnimation::Style::EaseOut;
    animation->startOnFirstFrame = true;
    animation->Play();
  };
  glide(UIAnimation::PositionX(node, from.x, to.x, settleDuration));
  glide(UIAnimation::PositionY(node, from.y, to.y, settleDuration));
  if (scale != scaleTo) {
    glide(UIAnimation::ScaleX(node, scale.x, scaleTo.x, settleDuration));
    glide(UIAnimation::ScaleY(node, scale.y, scaleTo.y, settleDuration));
  }
}

void GameArea::ReturnShapeTiles(ShapeObject& shapeObject) {
  for (const auto& tile : shapeObject.tiles) {
    if (tile) {
      ObjectPool::ReturnObjectToPool(tile->Owner());
    }
  }
  shapeObject.tiles.clear();
}

}  // namespace Tovrek::Tessary
