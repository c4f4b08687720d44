#!/bin/sh
# The shipped settings files are what the generator makes of the tables, and
# the check notices a table value that no longer matches its file.
# Arguments: python interpreter, project source folder.
set -eu
python=$1
source=$2
"$python" "$source/scripts/generate-settings" --check

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data"
cp -R "$source/data/ashrae-90.1" "$source/data/settings" "$scratch/data/"
chmod -R u+w "$scratch/data"

# One zone 5 window U-factor of 2010 changed in the table: its file drifts.
sed -i 's|^5,nonresidential,ExteriorWindow / Nonmetal framing (all) / WWR 0-40,fenestr_nonmetal,U,0.35,Btu/h-ft2-F,1.987,|5,nonresidential,ExteriorWindow / Nonmetal framing (all) / WWR 0-40,fenestr_nonmetal,U,0.36,Btu/h-ft2-F,2.044,|' \
  "$scratch/data/ashrae-90.1/2010.csv"
if "$python" "$source/scripts/generate-settings" --check --root "$scratch" >"$scratch/out" 2>&1; then
  echo "a changed 2010 table was not noticed"; exit 1
fi
grep -q "data/settings/settings-90.1-2010-si.xml differs" "$scratch/out"
# Regenerating brings the file back in line, with the new value.
"$python" "$source/scripts/generate-settings" --root "$scratch" >/dev/null
"$python" "$source/scripts/generate-settings" --check --root "$scratch"
grep -q 'fnm U-0.36/' "$scratch/data/settings/settings-90.1-2010-si.xml"

# The 2007 original is never rewritten: a changed 2007 table fails the check.
sed -i 's|^5,nonresidential,ExteriorWall / SteelFramed,walls_steel_framed,U,0.064,Btu/h-ft2-F,0.3634,|5,nonresidential,ExteriorWall / SteelFramed,walls_steel_framed,U,0.065,Btu/h-ft2-F,0.3691,|' \
  "$scratch/data/ashrae-90.1/2007.csv"
if "$python" "$source/scripts/generate-settings" --check --root "$scratch" >"$scratch/out" 2>&1; then
  echo "a changed 2007 table was not noticed"; exit 1
fi
grep -q "settings-90.1-2007-si.xml: its climate tables differ from 2007.csv" "$scratch/out"

# A row whose SI column does not say what its I-P column says is refused,
# whichever of the two was changed.
for change in 's|^4,residential,ExteriorWall / SteelFramed,walls_steel_framed,U,0.064,Btu/h-ft2-F,0.3634,|4,residential,ExteriorWall / SteelFramed,walls_steel_framed,U,0.064,Btu/h-ft2-F,0.3643,|' \
              's|^4,residential,ExteriorWall / SteelFramed,walls_steel_framed,U,0.064,Btu/h-ft2-F,0.3634,|4,residential,ExteriorWall / SteelFramed,walls_steel_framed,U,0.046,Btu/h-ft2-F,0.3634,|'; do
  rm -rf "$scratch/data/ashrae-90.1"
  cp -R "$source/data/ashrae-90.1" "$scratch/data/"
  chmod -R u+w "$scratch/data/ashrae-90.1"
  sed -i "$change" "$scratch/data/ashrae-90.1/2010.csv"
  if "$python" "$source/scripts/generate-settings" --root "$scratch" >"$scratch/out" 2>&1; then
    echo "a row whose SI and I-P columns disagree was not refused"; exit 1
  fi
  grep -q "zone 4 residential ExteriorWall / SteelFramed U: value_si" "$scratch/out"
done
echo ok
