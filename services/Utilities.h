#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"
#include "services/SaveValue.h"
#include "services/Texture.h"

namespace Tovrek::Engine {
class Camera;
class Canvas;
class Graphic;
class GridLayout;
class SceneObject;
class UINode;
}  // namespace Tovrek::Engine

namespace Tovrek {

// The small helpers everything else stands on: easing, time and text formats, list helpers,
// files, UI geometry, the pointer, and the save file's JSON writer and scrambler.
class Utilities {
public:
  // Milliseconds since 1970-01-01 00:00 UTC, kept to 100 ns (the fraction is kept).
  static double SystemTimeInMilliseconds();

  static float EaseIn(float t) { return t * t * t; }
  static float EaseOut(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
  }

  // "mm:ss", each at least two digits; minutes may exceed 59 ("62:05") and have as many digits as
  // the value needs. Not-a-number and the infinities show "--:--".
  static std::string FormatTimer(double seconds);
  // The greatest common divisor found by counting down from the smaller number; 1 when the
  // smaller is below 2.
  static int GCD(int a, int b);
  // Turned counter-clockwise by the angle in degrees.
  static Engine::Vec2 Rotate(Engine::Vec2 vector, float degrees);
  static char CharToLower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
  }

  template <class T>
  static void SwapValue(T& a, T& b) {
    std::swap(a, b);
  }

  template <class TOut, class TIn, class Function>
  static std::vector<TOut> Map(const std::vector<TIn>& list, Function function) {
    std::vector<TOut> result;
    result.reserve(list.size());
    for (const auto& element : list) {
      result.push_back(function(element));
    }
    return result;
  }

  // Removes, in place, every element the predicate is true for, walking from the back so that
  // the predicate sees the elements in that order.
  template <class T, class Predicate>
  static void Filter(std::vector<T>& list, Predicate predicate) {
    for (std::size_t i = list.size(); i-- > 0;) {
      if (predicate(list[i])) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }

  // Whether both lists hold the same elements in any order. Both lists are consumed: matched
  // elements are removed from each.
  template <class T>
  static bool CompareLists(std::vector<T>& list1, std::vector<T>& list2) {
    if (list1.size() != list2.size()) {
      return false;
    }
    for (std::size_t i = list1.size(); i-- > 0;) {
      auto match = std::find(list2.begin(), list2.end(), list1[i]);
      if (match == list2.end()) {
        return false;
      }
      list2.erase(match);
      list1.erase(list1.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
  }

  // Logs the elements' texts joined by ", " as one information line.
  template <class T>
  static void PrintList(const std::vector<T>& list) {
    std::ostringstream line;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) {
        line << ", ";
      }
      line << list[i];
    }
    Engine::Log::Info(line.str());
  }

  // The save file's JSON writer: no white space, entries in the map's own order, texts between
  // double quotes, doubles with at most 15 significant digits. With addQuoteEscapes every quote
  // the writer adds itself is written as \" for embedding the text in another quoted text.
  // `expectedSize`, a first guess at the text's size, saves growing it on the way.
  static std::string ConvertToJsonString(const SaveValue& value, bool addQuoteEscapes = false,
                                         std::size_t expectedSize = 0);
  // Every UTF-16 code unit of the text combined with the low 16 bits of the key; doing it twice
  // gives the text back.
  static std::string EncryptDecrypt(std::string_view text, int key);
  static void EncryptDecrypt(std::string_view text, int key, std::string& out);
  // The MD5 digest of the text's ASCII bytes as 32 lower-case hexadecimal digits.
  static std::string CalculateMD5Hash(std::string_view text);

  // Lines split at "\n", fields at the delimiter; no quoting, a "\r" stays in the last field.
  static std::vector<std::vector<std::string>> ParseCSVFile(std::string_view contents, char delimiter);
  // The first file whose name without extension is fileName: the folder's own files first, then
  // each subfolder, depth first, in the order the file system lists them.
  static std::optional<std::string> FindFile(const std::string& fileName, const std::string& directory);
  // Files matching the pattern ("*" and "?" wildcards) in the folder and every folder below it,
  // breadth first; empty when the folder does not exist.
  static std::vector<std::string> GetFilesRecursively(const std::string& path, const std::string& searchPattern);

  static void SetAlpha(Engine::Graphic& graphic, float alpha);
  static void SetLayer(Engine::SceneObject& object, int layer, bool applyToChildren);
  static void DestroyAllChildren(Engine::UINode& node);
  static Texture CreateTexture(int width, int height, Engine::Color color);
  // The nearest canvas on the node or above it; null when there is none.
  static Engine::Canvas* GetCanvas(const Engine::UINode& node);
  // Every canvas of this game is drawn as a screen overlay, so there is never a camera.
  static Engine::Camera* GetCanvasCamera(const Engine::UINode& node);
  // The pivot of `from` in the local coordinates of `to` (relative to its pivot), through screen
  // coordinates, so that a piece keeps its place on the screen when it moves between containers.
  static Engine::Vec2 SwitchToUINode(const Engine::UINode& from, const Engine::UINode& to);
  // Square cells that fill the layout's width (fixed column count) or height (otherwise).
  static void SetGridCellSize(Engine::GridLayout& grid);

  static Engine::Vec2 MousePosition();
  static bool MouseDown();
  static bool MouseUp();
  static bool MouseNone();

  // The visible world in canvas reference units.
  static float WorldWidth();
  static float WorldHeight();
  static float XScale();
  static float YScale();

  // There is no Android activity on the desktop: these log that and do nothing.
  static void CallExternalAndroid(const std::string& methodName, const std::vector<std::string>& arguments = {});
  template <class T>
  static T CallExternalAndroid(const std::string& methodName, const std::vector<std::string>& arguments = {}) {
    CallExternalAndroid(methodName, arguments);
    return T{};
  }
};

}  // namespace Tovrek
