#pragma once
#include <memory>

namespace zk {

class Texture;

/// The backdrops' pictures, drawn once in code as white shapes on transparent ground (the material gives the colour),
/// each tiling seamlessly when its texture repeats.
namespace BackdropArt {

/// Circuit tracks on a grid of nodes: bus lines, branches at 45°, ringed pads at the ends and vias where tracks meet.
const std::shared_ptr<Texture>& CircuitTracks();
/// A tall panel of a server wall: a framed bay with vent slots and rows of lights; it repeats upward.
const std::shared_ptr<Texture>& PanelColumn();
/// One cell of a wall grid: a rounded frame with a light at its centre and dots on its corners; it repeats both ways.
const std::shared_ptr<Texture>& GridTile();

}  // namespace BackdropArt

}  // namespace zk
