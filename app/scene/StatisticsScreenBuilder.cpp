#include <array>

#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneKit.h"
#include "engine/ui/VerticalLayout.h"

namespace Tovrek::Tessary::SceneBuilders {

using namespace Engine;
using namespace SceneKit;

namespace {

// Enough bars for the bundles the game ships and a few more; rows beyond the catalogue hide.
constexpr int BarRows = 5;
constexpr float BarWidth = 560;

}  // namespace

StatisticsScreen* BuildStatisticsScreen(SceneObject* parent) {
  auto* screen = MakeScreen<StatisticsScreen>(parent, StatisticsScreen::ScreenId);
  SceneObject* root = screen->Owner();
  LabelAt("Title", root, {0.5f, 1}, {0, -310}, {1000, 120}, Tr("statistics.title"), Theme::HeadingSize * 1.1f,
          Theme::Text);

  // Bars and totals stacked from the top, so the rows of bundles the catalogue lacks, hidden,
  // leave no gap.
  SceneObject* content = Box("Content", root, {0.5f, 1}, {0, -420}, {960, 0});
  content->Node().pivot = {0.5f, 1};
  auto* stack = content->AddComponent<VerticalLayout>();
  stack->spacing = 20;
  stack->fitContentHeight = true;

  // The chart: one horizontal bar per bundle, levels completed out of all its levels.
  const std::array<Color, 3> accents{Theme::SquaresAccent, Theme::TrianglesAccent, Theme::HexagonsAccent};
  for (int i = 0; i < BarRows; ++i) {
    SceneObject* row = Box("BundleRow", content, {0.5f, 1}, {0, 0}, {960, 110});
    Paint(row, Theme::PanelLight, SpriteShape::RoundedRectangle, 36)->raycastTarget = false;
    StatisticsScreen::BundleRow bundleRow;
    bundleRow.row = row;
    bundleRow.nameText = LabelAt("Name", row, {0, 0.5f}, {130, 0}, {220, 80}, "", Theme::BodySize * 0.8f, Theme::Text,
                                 TextAlignment::Left);
    SceneObject* track = Box("Bar", row, {0, 0.5f}, {260 + BarWidth / 2, 0}, {BarWidth, 44});
    Paint(track, Theme::Track, SpriteShape::RoundedRectangle, 22)->raycastTarget = false;
    SceneObject* fill = SceneObject::Create("Fill", track);
    fill->Node().anchorMin = fill->Node().anchorMax = {0, 0.5f};
    fill->Node().pivot = {0, 0.5f};
    fill->Node().sizeDelta = {44, 44};
    Paint(fill, accents[static_cast<std::size_t>(i) % accents.size()], SpriteShape::RoundedRectangle, 22)
        ->raycastTarget = false;
    auto* bar = track->AddComponent<ProgressBar>();
    bar->barFillArea = &track->Node();
    bar->bar = &fill->Node();
    bar->minSize = 44;
    bundleRow.bar = bar;
    bundleRow.countText =
        LabelAt("Count", row, {1, 0.5f}, {-70, 0}, {130, 80}, "", Theme::CaptionSize, Theme::TextMuted);
    screen->bundleRows.push_back(bundleRow);
  }

  // The totals, one line each: a name on the left, its value on the right.
  const struct {
    Caption name;
    Handle<TextLabel> StatisticsScreen::*value;
  } totals[] = {{Tr("statistics.levels"), &StatisticsScreen::levelsValue},
                {Tr("statistics.play_time"), &StatisticsScreen::playTimeValue},
                {Tr("statistics.hints"), &StatisticsScreen::hintsValue},
                {Tr("statistics.best_streak"), &StatisticsScreen::bestStreakValue},
                {Tr("statistics.daily_solved"), &StatisticsScreen::dailySolvedValue}};
  Box("Gap", content, {0.5f, 1}, {0, 0}, {960, 40});
  for (const auto& total : totals) {
    SceneObject* line = Box("Total", content, {0.5f, 1}, {0, 0}, {960, 90});
    LabelAt("Name", line, {0, 0.5f}, {300, 0}, {560, 80}, total.name, Theme::BodySize, Theme::TextMuted,
            TextAlignment::Left);
    screen->*total.value =
        LabelAt("Value", line, {1, 0.5f}, {-200, 0}, {360, 80}, "", Theme::BodySize, Theme::Text, TextAlignment::Right);
  }
  return screen;
}

}  // namespace Tovrek::Tessary::SceneBuilders
