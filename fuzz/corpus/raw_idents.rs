enum r#enum { r#type, r#match = 1 }
