/*
 * Holds the program's one active clone recorder; null means that handle copies go unrecorded.
 */
#include "engine/Handle.h"

namespace Tovrek::Engine {
namespace {
CloneRecorder* activeRecorder = nullptr;
}

CloneRecorder* CloneRecorder::Active() { return activeRecorder; }
void CloneRecorder::SetActive(CloneRecorder* recorder) { activeRecorder = recorder; }

}  // namespace Tovrek::Engine
