#pragma once

#include "Benchmarks/Graphics/Scene.h"

namespace Bench {

/// Processor seconds that cairo's image backend takes for each paint of the scene.
double TimeCairo(const Scene& scene);

}
