// Body kinds a transfer sends: 8 solid, 4 surface (sheet), 2 line, 1 other.
#pragma once

constexpr int kSolidBodyKind = 8;
constexpr int kSheetBodyKind = 4;
constexpr int kLineBodyKind = 2;

// The kinds kept from a part of mixed dimension for the host's choice (1 to
// 15); 0 for any other choice.
int BodyKindMask(int choice);
