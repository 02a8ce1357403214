#pragma once
#include <array>

/// The player's choice of a bigger text on every screen, kept in the preferences store as "TextScale" (a percentage
/// of the normal size; absent means normal) and applied to the interface system, where every text reads it live.
namespace zk::TextSize {

inline constexpr const char* PREF_KEY = "TextScale";
/// The sizes the settings offer, smallest first.
inline constexpr std::array<float, 3> SCALES{1.0f, 1.25f, 1.5f};

/// The index in `SCALES` of the stored choice; a stored value that is none of them is logged and reads as normal.
int Choice();
float Scale();
/// Stores the choice of `SCALES[index]` and applies it at once.
void Choose(int index);
/// Gives the running interface system the stored scale (each scene does as it is built).
void Apply();

}  // namespace zk::TextSize
