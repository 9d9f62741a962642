#include "ZorlinCore/Layout/MeasurePass.h"

namespace Zorlin::LayoutAlgorithms {

namespace {

int openPasses = 0;
std::uint64_t currentGeneration = 0;

}

MeasurePass::MeasurePass()
{
    if (openPasses++ == 0)
        ForgetAll();
}

MeasurePass::~MeasurePass()
{
    --openPasses;
}

void MeasurePass::ForgetAll()
{
    ++currentGeneration;
}

std::uint64_t MeasurePass::generation()
{
    return currentGeneration;
}

}
