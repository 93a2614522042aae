#pragma once
// One card a player owns.
struct OwnedUnit {
  long long serial = 0;
  long long unitId = 0;
  long long currentGrade = 1;
  long long currentCost = 0;
  long long skillOpenFlag = 0;
  long long protect = 0;
};
