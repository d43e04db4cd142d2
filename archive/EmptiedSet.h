#pragma once

#include "archive/CGestioneImpianti.h"

// Empties a configuration set at the end of the scope, so the set never
// keeps a pointer to a group record that is going away.
class EmptiedSet {
public:
    explicit EmptiedSet(CGestioneImpianti& set) : m_Set(set) {}
    ~EmptiedSet() { m_Set.RemoveAll(); }
    EmptiedSet(const EmptiedSet&) = delete;
    EmptiedSet& operator=(const EmptiedSet&) = delete;

private:
    CGestioneImpianti& m_Set;
};
