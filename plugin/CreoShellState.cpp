/*
 * Gives one process-wide shell state, created on the first call.
 */
#include "plugin/CreoShellState.h"

CreoShellState& ShellState() {
  static CreoShellState state;
  return state;
}
