// Loaded by meta.cs through exec.
function helperValue() { return "from helper"; }
$helperLoaded = $helperLoaded + 1;
