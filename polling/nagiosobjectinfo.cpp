/*
 * Orders object records by name, ignoring letter case by lower-casing both.
 */
#include "nagiosobjectinfo.h"

bool objectInfoLessThan(const NagiosObjectInfo &a, const NagiosObjectInfo &b)
{
    // Type and state are ignored, so records with equal names keep no set order.
    return a.name.toLower() < b.name.toLower();
}
