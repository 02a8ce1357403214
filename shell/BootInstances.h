#pragma once
#include <functional>
#include <string>

namespace zk {

class Scene;

/// The long-lived single instances of the whole game. The boot scene "SaveOnly" makes every one of them, once; a
/// scene started on its own (a test, `--scene`) makes those it finds missing. The shell makes its own and those of
/// the libraries below it; a library above the shell adds a maker for its instances when it registers its scenes.
namespace BootInstances {

using Maker = std::function<void(Scene&)>;

/// Adds the maker of one kind of instance; a second maker of the same name replaces the first.
void AddMaker(const std::string& name, Maker maker);
/// Makes every single instance that does not live yet, in `scene` (each then moves to the persistent scene).
void Ensure(Scene& scene);
/// Makes the language tables and their controller when they are missing: "InitialLoad" makes them, once the save is.
void EnsureLanguages(Scene& scene);
/// Makes only the missing instances of the shell and the libraries below it, without the makers' (no HUD, wheel
/// or cases): for a development scene that shows one piece on its own.
void EnsureShellOwn(Scene& scene);

}  // namespace BootInstances

}  // namespace zk
