/*
 * Keeps the global thread pool running while the environment lives, and turns samples into audio
 * items.
 */
#include "Tests/Support/Recording/PlaybackEnvironment.h"

#include "ZorlinCore/Threads/ThreadPool.h"

namespace Testing {

using Zorlin::ThreadPool;

PlaybackEnvironment::PlaybackEnvironment()
{
    ThreadPool::StartGlobal();
}

PlaybackEnvironment::~PlaybackEnvironment()
{
    ThreadPool::StopGlobal();
}

void PlaybackEnvironment::FinishTasks()
{
    ThreadPool::StopGlobal();
    // The pool is started again at once, so that tasks queued after this find it running.
    ThreadPool::StartGlobal();
}

std::shared_ptr<Quillon::AudioItem> PlaybackEnvironment::MakeItem(const std::string& name, const Samples& samples) const
{
    WriteWav(Folder / name, samples);
    return std::make_shared<Quillon::AudioItem>(Folder / name, name);
}

}
