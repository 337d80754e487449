/*
 * Searches a grid of floor cells around start and goal with Dijkstra's algorithm, then straightens
 * the cell path into fewer floor points. A spot is tested by really placing the rig there through
 * fits_at, so the rig jumps about during the search and has to be set back at the end. Cell
 * results are kept and reused, while the points of a straight line are tried afresh each time.
 */
#include "platform/movement/WalkRoute.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>

#include "platform/movement/FirstPersonController.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace engine {

namespace {

constexpr float kCell = 0.1f;
constexpr int kMaxSide = 240;  // cells: 24 m across, more than any room of the game

}  // namespace

std::optional<std::vector<Vec3>> WalkRoute::find(FirstPersonController& rig, const Vec3& goal,
                                                 float eye_height, float reach) {
  Transform& t = rig.transform();
  const Vec3 start = t.position();
  // The distance is measured in 3D from the eye: with the eye at 1.6, the goal at height 1 and a
  // reach of 1, the floor point may be up to 0.8 away horizontally.
  auto within_reach = [&](const Vec3& floor) {
    return glm::length(goal - (floor + Vec3(0, eye_height, 0))) <= reach;
  };
  const Collider* body = rig.body();
  if (!body || within_reach(start)) return std::vector<Vec3>{start};

  // The grid spans start and goal with room to walk round whatever stands between them.
  const float margin = 3;
  const float x0 = std::min(start.x, goal.x) - margin, z0 = std::min(start.z, goal.z) - margin;
  // A start at x 1 and a goal at x 4 give x0 = -2 and a span of 9, so 90 cells.
  const int nx =
      std::min(kMaxSide, static_cast<int>(std::ceil((std::abs(start.x - goal.x) + 2 * margin) / kCell)));
  const int nz =
      std::min(kMaxSide, static_cast<int>(std::ceil((std::abs(start.z - goal.z) + 2 * margin) / kCell)));
  auto centre = [&](int i, int k) {
    return Vec3(x0 + (static_cast<float>(i) + 0.5f) * kCell, start.y,
                z0 + (static_cast<float>(k) + 0.5f) * kCell);
  };
  // Taken before the first trial placement, while the rig still stands at its start; later it
  // would list the wrong colliders.
  const std::vector<const Collider*> inside = rig.world().physics().solid_overlaps(*body);
  // 0 unknown, 1 free, 2 blocked; the body is tried at each cell and put back where it was.
  std::vector<std::uint8_t> state(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz), 0);
  auto free_point = [&](const Vec3& p) { return rig.fits_at(p, inside); };
  auto free_cell = [&](int i, int k) {
    // Off the grid counts as blocked, which also keeps the index below in range.
    if (i < 0 || k < 0 || i >= nx || k >= nz) return false;
    std::uint8_t& s =
        state[static_cast<std::size_t>(k) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i)];
    if (s == 0) s = free_point(centre(i, k)) ? 1 : 2;
    return s == 1;
  };
  auto clear_line = [&](const Vec3& a, const Vec3& b) {
    // Samples lie at most half a cell apart, so a line of 1 m is tried at 20 points. Point `a`
    // itself is not tried.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / (kCell * 0.5f))));
    for (int s = 1; s <= steps; ++s)
      if (!free_point(a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps)))) return false;
    return true;
  };

  // Breadth first over the eight neighbours, weighted by length (a small Dijkstra).
  const int si = std::clamp(static_cast<int>((start.x - x0) / kCell), 0, nx - 1);
  const int sk = std::clamp(static_cast<int>((start.z - z0) / kCell), 0, nz - 1);
  const std::size_t cells = state.size();
  std::vector<float> cost(cells, INFINITY);
  std::vector<int> from(cells, -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const int first = sk * nx + si;
  cost[static_cast<std::size_t>(first)] = 0;
  open.push({0, first});
  int reached = -1;
  while (!open.empty()) {
    const auto [c, at] = open.top();
    open.pop();
    // A cell is queued again whenever a cheaper way to it turns up; the older, dearer entry is
    // dropped here.
    if (c > cost[static_cast<std::size_t>(at)]) continue;
    const int i = at % nx, k = at / nx;
    // Tested when a cell is taken out, not when it is queued, so the first hit is the cheapest
    // one.
    if (within_reach(centre(i, k))) {
      reached = at;
      break;
    }
    for (int dk = -1; dk <= 1; ++dk)
      for (int di = -1; di <= 1; ++di) {
        if (!di && !dk) continue;
        const int ni = i + di, nk = k + dk;
        if (!free_cell(ni, nk)) continue;
        // Diagonals only where both sides are free, so no corner is cut through.
        if (di && dk && (!free_cell(i + di, k) || !free_cell(i, k + dk))) continue;
        const int next = nk * nx + ni;
        // Costs count in cells: two straight steps and one diagonal make 3.4142.
        const float step = (di && dk) ? 1.4142f : 1.0f;
        if (c + step < cost[static_cast<std::size_t>(next)]) {
          cost[static_cast<std::size_t>(next)] = c + step;
          from[static_cast<std::size_t>(next)] = at;
          open.push({c + step, next});
        }
      }
  }
  std::optional<std::vector<Vec3>> route;
  if (reached >= 0) {
    std::vector<Vec3> cellwise;
    // The start cell is left out, because the route begins at the rig's exact position instead of
    // a cell centre.
    for (int at = reached; at >= 0 && at != first; at = from[static_cast<std::size_t>(at)])
      cellwise.push_back(centre(at % nx, at / nx));
    std::reverse(cellwise.begin(), cellwise.end());
    // Straightened: from each point, on to the farthest one a straight walk reaches.
    std::vector<Vec3> straight{start};
    std::size_t next = 0;
    while (next < cellwise.size()) {
      // When no farther cell is in a clear line, the next one is taken untested, so each round
      // advances by at least one.
      std::size_t far = next;
      for (std::size_t j = cellwise.size(); j-- > next + 1;)
        if (clear_line(straight.back(), cellwise[j])) {
          far = j;
          break;
        }
      straight.push_back(cellwise[far]);
      next = far + 1;
    }
    route = std::move(straight);
  }
  // Needed whether or not a way was found, since the last trial left the rig elsewhere.
  t.set_position(start);
  return route;
}

}  // namespace engine
