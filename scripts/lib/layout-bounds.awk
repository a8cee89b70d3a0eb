# Reads a stored form layout (a .dfm file of ours: "object Name: Class",
# "Property = Value" and "end" lines) and prints where the control named by
# -v name=... lies in the form's client area: "LEFT TOP WIDTH HEIGHT", its
# own Left and Top plus those of the controls it lies in. With name=caption
# (no control is named so), prints the form's caption instead. Exits 1 when
# the layout has no such control or caption.
#
# A control's properties come before its children, so its place is known
# before any child's.

function unquoted(text) {
  sub(/^[^=]*=[ \t]*'/, "", text)
  sub(/'[ \t]*$/, "", text)
  gsub(/''/, "'", text)
  return text
}

BEGIN { depth = 0; found = 0 }

# A line may end with CR LF.
{ sub(/\r$/, "") }

$1 == "object" {
  depth++
  path[depth] = $2
  sub(/:$/, "", path[depth])
  left[depth] = 0; top[depth] = 0; width[depth] = ""; height[depth] = ""
  next
}

$1 == "end" {
  if (depth > 1 && path[depth] == name) {
    x = 0; y = 0
    # The top object's Left and Top are its place on the screen, not in the form.
    for (level = 2; level <= depth; level++) { x += left[level]; y += top[level] }
    print x, y, width[depth], height[depth]
    found = 1
    exit
  }
  depth--
  next
}

$2 == "=" && depth > 0 {
  if ($1 == "Left") left[depth] = $3
  else if ($1 == "Top") top[depth] = $3
  else if ($1 == "Width") width[depth] = $3
  else if ($1 == "Height") height[depth] = $3
  else if ($1 == "Caption" && depth == 1 && name == "caption") {
    print unquoted($0)
    found = 1
    exit
  }
}

END { exit found ? 0 : 1 }
