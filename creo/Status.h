// Status results of the TOOLKIT: every TOOLKIT function returns one of these
// (0 for success) unless its declaration says otherwise.
#pragma once

using ProError = int;

constexpr ProError PRO_TK_NO_ERROR = 0;
// Also accepted like success from ProPartTessellate.
constexpr ProError PRO_TK_GENERAL_ERROR = -1;
constexpr ProError PRO_TK_BAD_INPUTS = -2;
// A visit ended by a cancel.
constexpr ProError PRO_TK_USER_ABORT = -3;
// Nothing found; also a visit whose filter passed nothing.
constexpr ProError PRO_TK_E_NOT_FOUND = -4;
constexpr ProError PRO_TK_E_FOUND = -5;
// A filter's answer that keeps the item from the action.
constexpr ProError PRO_TK_CONTINUE = -7;
// A visit stopped on its find.
constexpr ProError PRO_TK_PICK_ABOVE = -14;
constexpr ProError PRO_TK_ABORT = -25;
constexpr ProError PRO_TK_EMPTY = -45;
constexpr ProError PRO_TK_CANT_MODIFY = -48;
// Regeneration: done, but some features are left unattached.
constexpr ProError PRO_TK_UNATTACHED_FEATS = -55;
// Regeneration: not finished, regenerate again.
constexpr ProError PRO_TK_REGEN_AGAIN = -56;
