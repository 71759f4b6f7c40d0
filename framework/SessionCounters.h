#pragma once
// What a run did, for the closing summary line: kept per runtime (Runtime::Statics).
struct SessionCounters {
    int catches = 0;
};
