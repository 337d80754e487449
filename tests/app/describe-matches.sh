#!/bin/sh
# Every class a scene may name, as `barbershop --describe` prints it, against the committed listing,
# so that a new, renamed or removed class, field or operation shows in review.
# usage: describe-matches.sh BARBERSHOP LISTING
set -u
program=$1
listing=$2
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
if ! "$program" --describe >"$actual"; then
  echo "$program --describe failed"
  exit 1
fi
if ! diff -u "$listing" "$actual"; then
  echo "The classes changed. If that is meant, regenerate the listing and commit it:"
  echo "  $program --describe > $listing"
  exit 1
fi
