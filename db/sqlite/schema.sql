-- Schema of the members' database for the embedded engine.
-- Columns carry SQL Server's type names: the back end answers information_schema.columns from the
-- declared types, and both engines then describe a column alike. Text columns compare without
-- regard to case (COLLATE NOCASE), as SQL Server's default collation does. Date-times are stored as
-- 'yyyy-mm-dd hh:nn:ss.fff' text in local time.
-- A text longer than its declared width is refused, as SQL Server refuses it: each such column
-- has a CHECK named "table.column type(width)", which the back end reports as error 8152 naming
-- the column and its width.

-- Parties -------------------------------------------------------------------------------------

CREATE TABLE individual (
    individual_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    individual_status int NULL,
    title varchar(20) NULL COLLATE NOCASE CONSTRAINT "individual.title varchar(20)" CHECK (length(title) <= 20),
    forenames varchar(100) NULL COLLATE NOCASE CONSTRAINT "individual.forenames varchar(100)" CHECK (length(forenames) <= 100),
    initials varchar(30) NULL COLLATE NOCASE CONSTRAINT "individual.initials varchar(30)" CHECK (length(initials) <= 30),
    surname varchar(100) NULL COLLATE NOCASE CONSTRAINT "individual.surname varchar(100)" CHECK (length(surname) <= 100),
    honours varchar(50) NULL COLLATE NOCASE CONSTRAINT "individual.honours varchar(50)" CHECK (length(honours) <= 50),
    known_as varchar(100) NULL COLLATE NOCASE CONSTRAINT "individual.known_as varchar(100)" CHECK (length(known_as) <= 100),
    salutation varchar(200) NULL COLLATE NOCASE CONSTRAINT "individual.salutation varchar(200)" CHECK (length(salutation) <= 200),
    label_name varchar(200) NULL COLLATE NOCASE CONSTRAINT "individual.label_name varchar(200)" CHECK (length(label_name) <= 200),
    date_of_birth datetime NULL,
    gender varchar(10) NULL COLLATE NOCASE CONSTRAINT "individual.gender varchar(10)" CHECK (length(gender) <= 10),
    comments varchar(2000) NULL COLLATE NOCASE CONSTRAINT "individual.comments varchar(2000)" CHECK (length(comments) <= 2000),
    previous_surname varchar(100) NULL COLLATE NOCASE CONSTRAINT "individual.previous_surname varchar(100)" CHECK (length(previous_surname) <= 100),
    overseas varchar(10) NULL COLLATE NOCASE CONSTRAINT "individual.overseas varchar(10)" CHECK (length(overseas) <= 10),
    exclude_direct_m varchar(10) NULL COLLATE NOCASE CONSTRAINT "individual.exclude_direct_m varchar(10)" CHECK (length(exclude_direct_m) <= 10),
    type int NULL,
    ni_number varchar(20) NULL COLLATE NOCASE CONSTRAINT "individual.ni_number varchar(20)" CHECK (length(ni_number) <= 20)
);
CREATE INDEX ix_individual_surname ON individual (surname);

CREATE TABLE organisation (
    organisation_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    type int NULL,
    company_name varchar(200) NULL COLLATE NOCASE CONSTRAINT "organisation.company_name varchar(200)" CHECK (length(company_name) <= 200),
    trading_as varchar(200) NULL COLLATE NOCASE CONSTRAINT "organisation.trading_as varchar(200)" CHECK (length(trading_as) <= 200),
    label_name varchar(200) NULL COLLATE NOCASE CONSTRAINT "organisation.label_name varchar(200)" CHECK (length(label_name) <= 200),
    overseas char(1) NULL COLLATE NOCASE CONSTRAINT "organisation.overseas char(1)" CHECK (length(overseas) <= 1),
    head_office char(1) NULL COLLATE NOCASE CONSTRAINT "organisation.head_office char(1)" CHECK (length(head_office) <= 1),
    comments varchar(2000) NULL COLLATE NOCASE CONSTRAINT "organisation.comments varchar(2000)" CHECK (length(comments) <= 2000),
    status int NULL,
    exclude_direct_m char(1) NULL COLLATE NOCASE CONSTRAINT "organisation.exclude_direct_m char(1)" CHECK (length(exclude_direct_m) <= 1),
    parent_ref int NULL,
    head_count int NULL
);
CREATE INDEX ix_organisation_company_name ON organisation (company_name);
CREATE INDEX ix_organisation_parent_ref ON organisation (parent_ref);

-- A person's role at an organisation.
CREATE TABLE contact (
    contact_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    organisation_ref int NULL,
    individual_ref int NULL,
    job_title varchar(100) NULL COLLATE NOCASE CONSTRAINT "contact.job_title varchar(100)" CHECK (length(job_title) <= 100),
    display_name varchar(200) NULL COLLATE NOCASE CONSTRAINT "contact.display_name varchar(200)" CHECK (length(display_name) <= 200),
    contact_status int NULL,
    type int NULL,
    valid_from datetime NULL,
    valid_to datetime NULL,
    main_contact char(1) NULL COLLATE NOCASE CONSTRAINT "contact.main_contact char(1)" CHECK (length(main_contact) <= 1),
    main_organisation char(1) NULL COLLATE NOCASE CONSTRAINT "contact.main_organisation char(1)" CHECK (length(main_organisation) <= 1),
    exclude_direct_m char(1) NULL COLLATE NOCASE CONSTRAINT "contact.exclude_direct_m char(1)" CHECK (length(exclude_direct_m) <= 1),
    rank smallint NULL
);
CREATE INDEX ix_contact_organisation_ref ON contact (organisation_ref);
CREATE INDEX ix_contact_individual_ref ON contact (individual_ref);

-- One row per member: an individual or an organisation, with its invoice and receipt addresses.
CREATE TABLE member (
    member_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    individual_ref int NULL,
    organisation_ref int NULL,
    account_name varchar(200) NULL COLLATE NOCASE CONSTRAINT "member.account_name varchar(200)" CHECK (length(account_name) <= 200),
    invoice_location int NULL,
    receipt_location int NULL
);
CREATE INDEX ix_member_individual_ref ON member (individual_ref);
CREATE INDEX ix_member_organisation_ref ON member (organisation_ref);

-- Addresses: stored once in location, attached to owners by link rows --------------------------

CREATE TABLE location (
    location_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    display_name varchar(200) NULL COLLATE NOCASE CONSTRAINT "location.display_name varchar(200)" CHECK (length(display_name) <= 200),
    building_number varchar(20) NULL COLLATE NOCASE CONSTRAINT "location.building_number varchar(20)" CHECK (length(building_number) <= 20),
    building_name varchar(100) NULL COLLATE NOCASE CONSTRAINT "location.building_name varchar(100)" CHECK (length(building_name) <= 100),
    address1 varchar(100) NULL COLLATE NOCASE CONSTRAINT "location.address1 varchar(100)" CHECK (length(address1) <= 100),
    address2 varchar(100) NULL COLLATE NOCASE CONSTRAINT "location.address2 varchar(100)" CHECK (length(address2) <= 100),
    address3 varchar(100) NULL COLLATE NOCASE CONSTRAINT "location.address3 varchar(100)" CHECK (length(address3) <= 100),
    town varchar(60) NULL COLLATE NOCASE CONSTRAINT "location.town varchar(60)" CHECK (length(town) <= 60),
    county varchar(60) NULL COLLATE NOCASE CONSTRAINT "location.county varchar(60)" CHECK (length(county) <= 60),
    postcode varchar(15) NULL COLLATE NOCASE CONSTRAINT "location.postcode varchar(15)" CHECK (length(postcode) <= 15),
    country varchar(100) NULL COLLATE NOCASE CONSTRAINT "location.country varchar(100)" CHECK (length(country) <= 100),
    country_ref int NULL,
    region1 int NULL,
    region2 smallint NULL
);
CREATE INDEX ix_location_postcode ON location (postcode);

CREATE TABLE individual_loc (
    ind_loc_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    individual_ref int NOT NULL,
    location_ref int NOT NULL,
    type int NULL,
    differentiator varchar(100) NULL COLLATE NOCASE CONSTRAINT "individual_loc.differentiator varchar(100)" CHECK (length(differentiator) <= 100),
    main_location char(1) NULL COLLATE NOCASE CONSTRAINT "individual_loc.main_location char(1)" CHECK (length(main_location) <= 1),
    valid_from datetime NULL,
    valid_to datetime NULL,
    edit_link tinyint NULL,
    comments varchar(2000) NULL COLLATE NOCASE CONSTRAINT "individual_loc.comments varchar(2000)" CHECK (length(comments) <= 2000)
);
CREATE INDEX ix_individual_loc_individual_ref ON individual_loc (individual_ref);
CREATE INDEX ix_individual_loc_location_ref ON individual_loc (location_ref);

CREATE TABLE organisation_loc (
    org_loc_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    organisation_ref int NOT NULL,
    location_ref int NOT NULL,
    type int NULL,
    differentiator varchar(100) NULL COLLATE NOCASE CONSTRAINT "organisation_loc.differentiator varchar(100)" CHECK (length(differentiator) <= 100),
    main_location char(1) NULL COLLATE NOCASE CONSTRAINT "organisation_loc.main_location char(1)" CHECK (length(main_location) <= 1),
    valid_from datetime NULL,
    valid_to datetime NULL,
    edit_link tinyint NULL,
    comments varchar(2000) NULL COLLATE NOCASE CONSTRAINT "organisation_loc.comments varchar(2000)" CHECK (length(comments) <= 2000)
);
CREATE INDEX ix_organisation_loc_organisation_ref ON organisation_loc (organisation_ref);
CREATE INDEX ix_organisation_loc_location_ref ON organisation_loc (location_ref);

CREATE TABLE contact_loc (
    cont_loc_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    contact_ref int NOT NULL,
    location_ref int NOT NULL,
    type int NULL,
    differentiator varchar(100) NULL COLLATE NOCASE CONSTRAINT "contact_loc.differentiator varchar(100)" CHECK (length(differentiator) <= 100),
    main_location char(1) NULL COLLATE NOCASE CONSTRAINT "contact_loc.main_location char(1)" CHECK (length(main_location) <= 1),
    valid_from datetime NULL,
    valid_to datetime NULL,
    edit_link tinyint NULL,
    comments varchar(2000) NULL COLLATE NOCASE CONSTRAINT "contact_loc.comments varchar(2000)" CHECK (length(comments) <= 2000)
);
CREATE INDEX ix_contact_loc_contact_ref ON contact_loc (contact_ref);
CREATE INDEX ix_contact_loc_location_ref ON contact_loc (location_ref);

-- Telephone numbers and e-mail (or web) addresses of individuals, organisations and contacts -----

CREATE TABLE telephone (
    telephone_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    individual_ref int NULL,
    organisation_ref int NULL,
    Contact_Ref int NULL,
    type int NULL,
    std_code varchar(10) NULL COLLATE NOCASE CONSTRAINT "telephone.std_code varchar(10)" CHECK (length(std_code) <= 10),
    number varchar(30) NULL COLLATE NOCASE CONSTRAINT "telephone.number varchar(30)" CHECK (length(number) <= 30),
    extension varchar(10) NULL COLLATE NOCASE CONSTRAINT "telephone.extension varchar(10)" CHECK (length(extension) <= 10),
    main_number char(1) NULL COLLATE NOCASE CONSTRAINT "telephone.main_number char(1)" CHECK (length(main_number) <= 1),
    comments varchar(2000) NULL COLLATE NOCASE CONSTRAINT "telephone.comments varchar(2000)" CHECK (length(comments) <= 2000),
    valid_from datetime NULL,
    valid_to datetime NULL
);
CREATE INDEX ix_telephone_individual_ref ON telephone (individual_ref);
CREATE INDEX ix_telephone_organisation_ref ON telephone (organisation_ref);
CREATE INDEX ix_telephone_contact_ref ON telephone (Contact_Ref);
CREATE INDEX ix_telephone_type ON telephone (type);

-- A type whose lookup code begins with WWW marks a web address rather than an e-mail address.
CREATE TABLE email (
    email_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    individual_ref int NULL,
    organisation_ref int NULL,
    contact_ref int NULL,
    type int NULL,
    email_address varchar(200) NULL COLLATE NOCASE CONSTRAINT "email.email_address varchar(200)" CHECK (length(email_address) <= 200),
    main_email char(1) NULL COLLATE NOCASE CONSTRAINT "email.main_email char(1)" CHECK (length(main_email) <= 1),
    valid_from datetime NULL,
    valid_to datetime NULL
);
CREATE INDEX ix_email_individual_ref ON email (individual_ref);
CREATE INDEX ix_email_organisation_ref ON email (organisation_ref);
CREATE INDEX ix_email_contact_ref ON email (contact_ref);
CREATE INDEX ix_email_type ON email (type);

-- Lookup lists (countries, address, telephone and e-mail types, ...) ---------------------------

CREATE TABLE lookup_type (
    lookup_type_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    lookup_type_code varchar(10) NOT NULL COLLATE NOCASE CONSTRAINT "lookup_type.lookup_type_code varchar(10)" CHECK (length(lookup_type_code) <= 10),
    lookup_type_desc varchar(100) NULL COLLATE NOCASE CONSTRAINT "lookup_type.lookup_type_desc varchar(100)" CHECK (length(lookup_type_desc) <= 100)
);
CREATE UNIQUE INDEX ux_lookup_type_code ON lookup_type (lookup_type_code);

CREATE TABLE lookup (
    lookup_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    lookup_type_ref int NOT NULL,
    lookup_code varchar(20) NULL COLLATE NOCASE CONSTRAINT "lookup.lookup_code varchar(20)" CHECK (length(lookup_code) <= 20),
    lookup_full_desc varchar(200) NULL COLLATE NOCASE CONSTRAINT "lookup.lookup_full_desc varchar(200)" CHECK (length(lookup_full_desc) <= 200),
    valid_from datetime NULL,
    valid_to datetime NULL
);
CREATE INDEX ix_lookup_type_code ON lookup (lookup_type_ref, lookup_code);
CREATE INDEX ix_lookup_code ON lookup (lookup_code);

-- Site wording, settings and name templates ----------------------------------------------------

CREATE TABLE web_text (
    web_text_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    web_text_area varchar(50) NOT NULL COLLATE NOCASE CONSTRAINT "web_text.web_text_area varchar(50)" CHECK (length(web_text_area) <= 50),
    web_text_label varchar(100) NOT NULL COLLATE NOCASE CONSTRAINT "web_text.web_text_label varchar(100)" CHECK (length(web_text_label) <= 100),
    text_id int NOT NULL DEFAULT 1,
    web_text varchar(4000) NULL COLLATE NOCASE CONSTRAINT "web_text.web_text varchar(4000)" CHECK (length(web_text) <= 4000)
);
-- Not unique: two requests that both find a label missing may both register it.
CREATE INDEX ix_web_text_label ON web_text (web_text_area, web_text_label, text_id);

CREATE TABLE web_config (
    web_config_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    global_config varchar(100) NOT NULL COLLATE NOCASE CONSTRAINT "web_config.global_config varchar(100)" CHECK (length(global_config) <= 100),
    setting varchar(1000) NULL COLLATE NOCASE CONSTRAINT "web_config.setting varchar(1000)" CHECK (length(setting) <= 1000)
);
CREATE UNIQUE INDEX ux_web_config_name ON web_config (global_config);

CREATE TABLE app_profile (
    app_profile_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    section varchar(50) NOT NULL COLLATE NOCASE CONSTRAINT "app_profile.section varchar(50)" CHECK (length(section) <= 50),
    entry varchar(50) NOT NULL COLLATE NOCASE CONSTRAINT "app_profile.entry varchar(50)" CHECK (length(entry) <= 50),
    value varchar(1000) NULL COLLATE NOCASE CONSTRAINT "app_profile.value varchar(1000)" CHECK (length(value) <= 1000)
);
CREATE UNIQUE INDEX ux_app_profile_entry ON app_profile (section, entry);

-- Read-only values of rendered forms, kept until they are cleared after two days ---------------

CREATE TABLE FormValidator (
    FormValidator_REF INTEGER PRIMARY KEY AUTOINCREMENT,
    FormGuid varchar(50) NOT NULL COLLATE NOCASE CONSTRAINT "FormValidator.FormGuid varchar(50)" CHECK (length(FormGuid) <= 50),
    Securita int NULL,
    InsertedDateTime datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')),
    PagePath varchar(400) NULL COLLATE NOCASE CONSTRAINT "FormValidator.PagePath varchar(400)" CHECK (length(PagePath) <= 400)
);
CREATE INDEX ix_formvalidator_guid ON FormValidator (FormGuid, Securita);
CREATE INDEX ix_formvalidator_inserted ON FormValidator (InsertedDateTime);

CREATE TABLE FormValidatorData (
    FormValidatorData_REF INTEGER PRIMARY KEY AUTOINCREMENT,
    FormGuid varchar(50) NOT NULL COLLATE NOCASE CONSTRAINT "FormValidatorData.FormGuid varchar(50)" CHECK (length(FormGuid) <= 50),
    Name varchar(255) NULL COLLATE NOCASE CONSTRAINT "FormValidatorData.Name varchar(255)" CHECK (length(Name) <= 255),
    Value varchar(8000) NULL COLLATE NOCASE CONSTRAINT "FormValidatorData.Value varchar(8000)" CHECK (length(Value) <= 8000),
    InsertedDateTime datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
);
CREATE INDEX ix_formvalidatordata_guid ON FormValidatorData (FormGuid, Name);
CREATE INDEX ix_formvalidatordata_inserted ON FormValidatorData (InsertedDateTime);

-- Session state of the page host, shared by every serve process on the database. contents holds
-- the session's values as JSON text; expires_at is in seconds since 1970 (UTC).
CREATE TABLE web_session (
    session_id varchar(64) NOT NULL PRIMARY KEY CONSTRAINT "web_session.session_id varchar(64)" CHECK (length(session_id) <= 64),
    contents text NOT NULL,
    timeout_minutes int NOT NULL,
    expires_at bigint NOT NULL
);
CREATE INDEX ix_web_session_expires ON web_session (expires_at);

-- Sign-in accounts of the site: members (member_ref names whose records they are) and the membership
-- office (role 'staff'). Passwords are kept only as Argon2id hashes; demo_only 'Y' marks the accounts
-- of the demo data, which a real site never keeps.
CREATE TABLE site_account (
    site_account_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    email_address varchar(200) NOT NULL COLLATE NOCASE CONSTRAINT "site_account.email_address varchar(200)" CHECK (length(email_address) <= 200),
    password_hash varchar(200) NOT NULL CONSTRAINT "site_account.password_hash varchar(200)" CHECK (length(password_hash) <= 200),
    role varchar(10) NOT NULL COLLATE NOCASE CHECK (role IN ('member', 'staff')) CONSTRAINT "site_account.role varchar(10)" CHECK (length(role) <= 10),
    member_ref int NULL,
    display_name varchar(200) NULL COLLATE NOCASE CONSTRAINT "site_account.display_name varchar(200)" CHECK (length(display_name) <= 200),
    demo_only char(1) NULL COLLATE NOCASE CONSTRAINT "site_account.demo_only char(1)" CHECK (length(demo_only) <= 1)
);
CREATE UNIQUE INDEX ux_site_account_email ON site_account (email_address);

-- Mail-merge fields and the permission groups that may use them --------------------------------

CREATE TABLE web_mailmerge (
    web_mailmerge_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    merge_field varchar(50) NOT NULL COLLATE NOCASE CONSTRAINT "web_mailmerge.merge_field varchar(50)" CHECK (length(merge_field) <= 50),
    merge_description varchar(200) NULL COLLATE NOCASE CONSTRAINT "web_mailmerge.merge_description varchar(200)" CHECK (length(merge_description) <= 200),
    merge_sql varchar(4000) NULL COLLATE NOCASE CONSTRAINT "web_mailmerge.merge_sql varchar(4000)" CHECK (length(merge_sql) <= 4000)
);

CREATE TABLE web_mailmerge_permission (
    web_mailmerge_permission_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    web_mailmerge_ref int NOT NULL,
    web_mailmerge_group_ref int NOT NULL
);
CREATE INDEX ix_web_mailmerge_permission ON web_mailmerge_permission (web_mailmerge_group_ref, web_mailmerge_ref);

-- Continuing professional development: programmes, their periods and the courses attended ------

CREATE TABLE cpd_programme (
    programme_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    description varchar(200) NULL COLLATE NOCASE CONSTRAINT "cpd_programme.description varchar(200)" CHECK (length(description) <= 200),
    unit int NULL
);

CREATE TABLE cpd_grade (
    grade_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    grade_lookup_ref int NULL
);

CREATE TABLE cpd_period (
    period_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    programme_ref int NULL,
    description varchar(200) NULL COLLATE NOCASE CONSTRAINT "cpd_period.description varchar(200)" CHECK (length(description) <= 200)
);
CREATE INDEX ix_cpd_period_programme_ref ON cpd_period (programme_ref);

CREATE TABLE cpd_course (
    course_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    description varchar(200) NULL COLLATE NOCASE CONSTRAINT "cpd_course.description varchar(200)" CHECK (length(description) <= 200)
);

CREATE TABLE cpd_object (
    object_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    description varchar(200) NULL COLLATE NOCASE CONSTRAINT "cpd_object.description varchar(200)" CHECK (length(description) <= 200)
);

-- A member's enrolment in a programme.
CREATE TABLE ind_programme (
    ind_prog_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    individual_ref int NULL,
    programme_ref int NOT NULL,
    value decimal(9,2) NULL,
    start_date datetime NULL,
    end_date datetime NULL,
    status int NULL,
    grade_ref int NULL
);
CREATE INDEX ix_ind_programme_individual_ref ON ind_programme (individual_ref);
CREATE INDEX ix_ind_programme_programme_ref ON ind_programme (programme_ref);

CREATE TABLE ind_period (
    ind_period_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    ind_prog_ref int NOT NULL,
    period_ref int NOT NULL,
    value decimal(9,2) NULL,
    start_date datetime NULL,
    end_date datetime NULL,
    grade_ref int NULL
);
CREATE INDEX ix_ind_period_ind_prog_ref ON ind_period (ind_prog_ref);
CREATE INDEX ix_ind_period_period_ref ON ind_period (period_ref);

-- One course attended within a period.
CREATE TABLE ind_cpd (
    ind_CPD_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    ind_period_ref int NOT NULL,
    course_ref int NOT NULL,
    value decimal(9,2) NULL,
    detail varchar(2000) NULL COLLATE NOCASE CONSTRAINT "ind_cpd.detail varchar(2000)" CHECK (length(detail) <= 2000),
    start_date datetime NULL,
    end_date datetime NULL
);
CREATE INDEX ix_ind_cpd_ind_period_ref ON ind_cpd (ind_period_ref);
CREATE INDEX ix_ind_cpd_course_ref ON ind_cpd (course_ref);

-- The learning object (reading, seminar, ...) through which a course was attended.
CREATE TABLE cpd_source (
    cpd_source_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    ind_cpd_ref int NOT NULL,
    object_ref int NULL
);
CREATE INDEX ix_cpd_source_ind_cpd_ref ON cpd_source (ind_cpd_ref);

-- Reports: definitions, parameter definitions, saved page instances and their parameter values --

CREATE TABLE report (
    Report_REF INTEGER PRIMARY KEY AUTOINCREMENT,
    ReportName varchar(255) NULL COLLATE NOCASE CONSTRAINT "report.ReportName varchar(255)" CHECK (length(ReportName) <= 255),
    ReportFileNameOld varchar(255) NULL COLLATE NOCASE CONSTRAINT "report.ReportFileNameOld varchar(255)" CHECK (length(ReportFileNameOld) <= 255),
    ReportFileNameNew varchar(255) NULL COLLATE NOCASE CONSTRAINT "report.ReportFileNameNew varchar(255)" CHECK (length(ReportFileNameNew) <= 255),
    ReportStatus int NOT NULL DEFAULT 1,
    ASPFileNameNew varchar(255) NULL COLLATE NOCASE CONSTRAINT "report.ASPFileNameNew varchar(255)" CHECK (length(ASPFileNameNew) <= 255),
    ContextUser varchar(255) NULL COLLATE NOCASE CONSTRAINT "report.ContextUser varchar(255)" CHECK (length(ContextUser) <= 255),
    UpdatedDateTime datetime NULL
);

CREATE TABLE report_parameter_definition (
    ReportParameterDefinition_REF INTEGER PRIMARY KEY AUTOINCREMENT,
    Report_REF int NOT NULL,
    ParameterName varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_parameter_definition.ParameterName varchar(255)" CHECK (length(ParameterName) <= 255),
    ParameterPassName varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_parameter_definition.ParameterPassName varchar(255)" CHECK (length(ParameterPassName) <= 255),
    ParameterDefaultValue varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_parameter_definition.ParameterDefaultValue varchar(255)" CHECK (length(ParameterDefaultValue) <= 255),
    ParameterValueType int NOT NULL DEFAULT 7,
    ParameterOrder smallint NOT NULL DEFAULT 0,
    ParameterPrompt varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_parameter_definition.ParameterPrompt varchar(255)" CHECK (length(ParameterPrompt) <= 255)
);
CREATE INDEX ix_report_parameter_definition_report ON report_parameter_definition (Report_REF, ParameterOrder);

CREATE TABLE report_page_instance (
    ReportPageInstance_Ref INTEGER PRIMARY KEY AUTOINCREMENT,
    Report_REF int NOT NULL,
    PageName varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_page_instance.PageName varchar(255)" CHECK (length(PageName) <= 255),
    PageReport_REF smallint NOT NULL DEFAULT 0,
    PageReportStatus int NOT NULL DEFAULT 1,
    ContextUser varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_page_instance.ContextUser varchar(255)" CHECK (length(ContextUser) <= 255),
    UpdatedDateTime datetime NULL
);
CREATE INDEX ix_report_page_instance_report ON report_page_instance (Report_REF, PageReport_REF);

CREATE TABLE report_parameter (
    ReportParameter_REF INTEGER PRIMARY KEY AUTOINCREMENT,
    ParameterName varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_parameter.ParameterName varchar(255)" CHECK (length(ParameterName) <= 255),
    ParameterValue varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_parameter.ParameterValue varchar(255)" CHECK (length(ParameterValue) <= 255),
    ParameterPrompt varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_parameter.ParameterPrompt varchar(255)" CHECK (length(ParameterPrompt) <= 255),
    ParameterUserDefined bit NOT NULL DEFAULT 0,
    ParameterValueType int NOT NULL DEFAULT 7,
    ParameterContextRef varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_parameter.ParameterContextRef varchar(255)" CHECK (length(ParameterContextRef) <= 255),
    ParameterPublic bit NOT NULL DEFAULT 0,
    UpdatedDateTime datetime NULL
);

-- Which saved parameter row holds a page instance's value for one parameter definition.
CREATE TABLE report_page_instance_parameter (
    ReportPageInstanceParameter_REF INTEGER PRIMARY KEY AUTOINCREMENT,
    ReportPageInstance_Ref int NOT NULL,
    ReportParameterDefinition_REF int NOT NULL,
    ReportParameter_REF int NOT NULL,
    UserContext varchar(255) NULL COLLATE NOCASE CONSTRAINT "report_page_instance_parameter.UserContext varchar(255)" CHECK (length(UserContext) <= 255),
    UpdatedDateTime datetime NULL
);
CREATE UNIQUE INDEX ux_report_page_instance_parameter
    ON report_page_instance_parameter (ReportPageInstance_Ref, ReportParameterDefinition_REF);
CREATE INDEX ix_report_page_instance_parameter_param ON report_page_instance_parameter (ReportParameter_REF);

-- Stored procedures of the embedded engine: each body is a ";"-separated list of statements with
-- @Name parameters, run in one transaction (see procedures.sql).
CREATE TABLE sys_procedure (
    name varchar(128) NOT NULL PRIMARY KEY COLLATE NOCASE CONSTRAINT "sys_procedure.name varchar(128)" CHECK (length(name) <= 128),
    parameters varchar(4000) NOT NULL DEFAULT '' CONSTRAINT "sys_procedure.parameters varchar(4000)" CHECK (length(parameters) <= 4000),
    body text NOT NULL
);

-- Postcode lookup of the demo site's address forms: the addresses of each postcode, found by the
-- postcode in upper case without blanks (postcode_key).
CREATE TABLE postcode (
    postcode_ref INTEGER PRIMARY KEY AUTOINCREMENT,
    postcode_key varchar(15) NOT NULL COLLATE NOCASE CONSTRAINT "postcode.postcode_key varchar(15)" CHECK (length(postcode_key) <= 15),
    address1 varchar(100) NULL COLLATE NOCASE CONSTRAINT "postcode.address1 varchar(100)" CHECK (length(address1) <= 100),
    address2 varchar(100) NULL COLLATE NOCASE CONSTRAINT "postcode.address2 varchar(100)" CHECK (length(address2) <= 100),
    address3 varchar(100) NULL COLLATE NOCASE CONSTRAINT "postcode.address3 varchar(100)" CHECK (length(address3) <= 100),
    town varchar(60) NULL COLLATE NOCASE CONSTRAINT "postcode.town varchar(60)" CHECK (length(town) <= 60),
    county varchar(60) NULL COLLATE NOCASE CONSTRAINT "postcode.county varchar(60)" CHECK (length(county) <= 60),
    postcode varchar(15) NOT NULL COLLATE NOCASE CONSTRAINT "postcode.postcode varchar(15)" CHECK (length(postcode) <= 15),
    country varchar(100) NULL COLLATE NOCASE CONSTRAINT "postcode.country varchar(100)" CHECK (length(country) <= 100)
);
CREATE INDEX ix_postcode_key ON postcode (postcode_key);
