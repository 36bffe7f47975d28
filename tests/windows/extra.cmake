# Programs of the Windows tests under Wine (filled in below as they come).
