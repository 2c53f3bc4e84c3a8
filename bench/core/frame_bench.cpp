// One frame of a scene of 1,000 objects with two components each: the cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

struct Spinner : cf::Component {
  void Update() override { transform().Rotate(cf::Vec3(0, 90 * engine().time().deltaTime, 0)); }
};
struct Counter : cf::Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
  cf::Engine engine;
  for (int i = 0; i < 1000; ++i) {
    cf::Object& o = engine.CreateObject("Domino" + std::to_string(i));
    o.AddComponent<Spinner>();
    o.AddComponent<Counter>();
  }
  engine.Frame(1 / 60.0f);
  for (auto _ : state) engine.Frame(1 / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kNanosecond);

}  // namespace
