#!/bin/sh
# The shared library exports QORBB_run and nothing else: every symbol that
# a host could link against is listed with its type.
#   exports_check.sh NM LIBRARY
set -eu
nm_tool=$1
library=$2
exported=$("$nm_tool" -D --defined-only "$library" | awk '{print $2 " " $3}')
if [ "$exported" != "T QORBB_run" ]; then
  echo "$library exports more or other than the function QORBB_run:" >&2
  echo "$exported" >&2
  exit 1
fi
